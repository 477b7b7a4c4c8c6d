#include "platform/engine/Resources.h"

#include <mutex>
#include <utility>

#include "platform/runtime/Exceptions.h"

namespace VentorEngine {
namespace {

struct Entry {
  std::string path;
  std::shared_ptr<Object> asset;
};

struct Store {
  std::mutex lock;
  std::vector<Entry> entries;
};

Store& State() {
  static auto* store = new Store;
  return *store;
}

bool Under(std::string_view entry, std::string_view path) {
  if (path.empty() || entry == path) return true;
  return entry.size() > path.size() && entry.substr(0, path.size()) == path &&
         entry[path.size()] == '/';
}

}  // namespace

void Resources::Add(std::string path, std::shared_ptr<Object> asset) {
  if (!asset) throw Net::Rt::ArgumentNullException("asset");
  std::lock_guard guard(State().lock);
  State().entries.push_back({std::move(path), std::move(asset)});
}

void Resources::Clear() {
  std::vector<Entry> dropped;
  std::lock_guard guard(State().lock);
  dropped.swap(State().entries);
}

std::vector<std::shared_ptr<Object>> Resources::LoadAll(std::string_view path) {
  std::vector<std::shared_ptr<Object>> found;
  std::lock_guard guard(State().lock);
  for (const auto& e : State().entries)
    if (Under(e.path, path)) found.push_back(e.asset);
  return found;
}

std::vector<std::shared_ptr<Object>> Resources::At(std::string_view path) {
  std::vector<std::shared_ptr<Object>> found;
  std::lock_guard guard(State().lock);
  for (const auto& e : State().entries)
    if (e.path == path) found.push_back(e.asset);
  return found;
}

std::shared_ptr<Object> Resources::Load(std::string_view path) {
  auto found = At(path);
  return found.empty() ? nullptr : found.front();
}

}  // namespace VentorEngine
