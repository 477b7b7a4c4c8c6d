// An object template of a content package (an asset named
// "{name}.prefab"): the object's name and the full names of the types whose
// instances make it up, as JSON:
//     {"name": "GameEntry", "components": ["Tarnwick.GameEntry"]}
// Instantiate makes each type through the script registry, in order, and
// then wakes them in the same order. Immutable: any thread may read it;
// Instantiate runs on the main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ObjectInstance.h"

namespace VentorEngine {

class IModuleHost;
class TextAsset;

class ObjectTemplate {
 public:
  // The engine's file extension of object templates.
  static constexpr const char* kExtension = ".prefab";

  // Throws FormatException for text that is not a template.
  static ObjectTemplate Parse(std::string_view json);
  static ObjectTemplate FromAsset(const TextAsset& asset);

  const std::string& Name() const { return name_; }
  const std::vector<std::string>& Components() const { return components_; }

  // Throws KeyNotFoundException naming the first type no loaded module
  // registered; nothing is woken then.
  ObjectInstance Instantiate(IModuleHost& host) const;

 private:
  std::string name_;
  std::vector<std::string> components_;
};

}  // namespace VentorEngine
