/*
 * Turns a template into live objects in one of two ways. A template parsed from JSON holds type
 * names, which a module host makes into instances; one built in code holds a builder, which fills
 * a new game object in the current world. Both ways make every part before waking the first.
 */
#include "platform/engine/ObjectTemplate.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/IModuleHost.h"
#include "platform/engine/TextAsset.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/JsonReader.h"

namespace VentorEngine {

ObjectTemplate::ObjectTemplate(std::string name, Builder builder)
    : name_(std::move(name)), builder_(std::move(builder)) {
  if (!builder_) throw Net::Rt::ArgumentNullException("builder");
}

ObjectTemplate ObjectTemplate::Parse(std::string_view json) {
  const auto doc = Net::Rt::JsonReader<nlohmann::json>::Parse(json, /*allowExceptions=*/false);
  if (!doc.is_object() || !doc.contains("name") || !doc["name"].is_string() ||
      !doc.contains("components") || !doc["components"].is_array())
    throw Net::Rt::FormatException("object template needs a name and a list of components");
  ObjectTemplate t;
  t.name_ = doc["name"].get<std::string>();
  for (const auto& c : doc["components"]) {
    if (!c.is_string() || c.get<std::string>().empty())
      throw Net::Rt::FormatException("object template component is not a type name");
    t.components_.push_back(c.get<std::string>());
  }
  return t;
}

ObjectTemplate ObjectTemplate::FromAsset(const TextAsset& asset) { return Parse(asset.text()); }

// A template made from a builder has no type names, so this gives it an instance without
// components.
ObjectInstance ObjectTemplate::Instantiate(IModuleHost& host) const {
  std::vector<ObjectInstance::Component> made;
  made.reserve(components_.size());
  for (const auto& typeName : components_) {
    auto object = host.CreateInstance(typeName);
    if (!object)
      throw Net::Rt::KeyNotFoundException("no loaded module provides the type " + typeName);
    made.push_back({typeName, std::move(object)});
  }
  // A separate pass, so an Awake runs only when all the types were found. A throw in the loop
  // above frees the instances already made.
  for (auto& c : made) c.object->Awake();
  return ObjectInstance(name_, std::move(made));
}

}  // namespace VentorEngine

namespace VentorEngine {

std::shared_ptr<GameObject> ObjectTemplate::Instantiate() const {
  // The constructor refuses an empty builder and Parse never sets one, so this test tells the two
  // kinds apart.
  if (!builder_)
    throw Net::Rt::InvalidOperationException(
        "the template " + name_ + " is made of type names: instantiate it through a module host");
  auto root = GameObject::Create(name_);
  root->SetActive(false);
  try {
    builder_(*root);
  } catch (...) {
    // This only requests destruction; the root remains inactive until the world removes it.
    Object::Destroy(root);
    throw;
  }
  root->SetActive(true);
  return root;
}

}  // namespace VentorEngine
