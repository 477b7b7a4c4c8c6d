// An object template of a content package (an asset named
// "{name}.prefab"): the object's name and the full names of the types whose
// instances make it up, as JSON:
//     {"name": "GameEntry", "components": ["Tarnwick.GameEntry"]}
// Instantiate makes each type through the script registry, in order, and
// then wakes them in the same order.
//
// A template may instead be made in code from a name and a builder of the
// game object with its components (and children); Instantiate() then makes
// a copy in the current world. Networked peers list the same templates in
// the same order, so that a template's position names it on the wire.
//
// Immutable: any thread may read it; Instantiate runs on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ObjectInstance.h"

namespace VentorEngine {

class GameObject;
class IModuleHost;
class TextAsset;

class ObjectTemplate {
 public:
  // Adds the template's components and children to its root.
  using Builder = std::function<void(GameObject& root)>;

  // The engine's file extension of object templates.
  static constexpr const char* kExtension = ".prefab";

  // Throws ArgumentNullException for an empty builder.
  ObjectTemplate(std::string name, Builder builder);

  // Throws FormatException for text that is not a template.
  static ObjectTemplate Parse(std::string_view json);
  static ObjectTemplate FromAsset(const TextAsset& asset);

  const std::string& Name() const { return name_; }
  const std::vector<std::string>& Components() const { return components_; }

  // Throws KeyNotFoundException naming the first type no loaded module
  // registered; nothing is woken then.
  ObjectInstance Instantiate(IModuleHost& host) const;

  // A new root game object named after the template in the current world.
  // The builder runs on it while it is inactive; then it is activated, so
  // that its script components wake, in order, once the whole object is
  // made (the engine's instantiation). A builder that throws leaves nothing
  // behind (the half-built object is destroyed) and its error goes on.
  // Throws InvalidOperationException for a template parsed from text, and
  // when no world is current.
  std::shared_ptr<GameObject> Instantiate() const;

 private:
  ObjectTemplate() = default;

  std::string name_;
  std::vector<std::string> components_;
  Builder builder_;
};

}  // namespace VentorEngine
