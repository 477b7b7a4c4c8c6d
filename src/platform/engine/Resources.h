// The engine's resource store: assets (clips, controllers, avatars,
// templates' parts ...) under paths such as "Characters/Hero". The game
// loads them; a host or a test puts them in with Add. LoadAll gives every
// asset under a path (the asset of that path and those in the folder of
// that name, at any depth; "" is the root: all of them) in the order they
// were added, which peers rely on to number resources alike.
// Thread safe; an asset itself is used on the main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace VentorEngine {

class Resources {
 public:
  // Throws ArgumentNullException for a null asset.
  static void Add(std::string path, std::shared_ptr<Object> asset);
  // At the root (no path).
  static void Add(std::shared_ptr<Object> asset) { Add(std::string(), std::move(asset)); }
  // Forgets every asset (tests).
  static void Clear();

  static std::vector<std::shared_ptr<Object>> LoadAll(std::string_view path);
  // Every asset of the store.
  static std::vector<std::shared_ptr<Object>> LoadAll() { return LoadAll(""); }
  template <typename T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view path) {
    std::vector<std::shared_ptr<T>> found;
    for (auto& asset : LoadAll(path))
      if (auto t = std::dynamic_pointer_cast<T>(asset)) found.push_back(std::move(t));
    return found;
  }
  // The first asset (of type T) added under exactly this path, or null.
  static std::shared_ptr<Object> Load(std::string_view path);
  template <typename T>
  static std::shared_ptr<T> Load(std::string_view path) {
    for (auto& asset : At(path))
      if (auto t = std::dynamic_pointer_cast<T>(asset)) return t;
    return nullptr;
  }

 private:
  static std::vector<std::shared_ptr<Object>> At(std::string_view path);
};

}  // namespace VentorEngine
