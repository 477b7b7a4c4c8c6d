// An object made from an ObjectTemplate: its name and the instances of its
// types, owned, in template order. Move-only. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ScriptObject.h"

namespace VentorEngine {

class ObjectInstance {
 public:
  struct Component {
    std::string typeName;
    std::unique_ptr<ScriptObject> object;
  };

  ObjectInstance(std::string name, std::vector<Component> components)
      : name_(std::move(name)), components_(std::move(components)) {}
  ObjectInstance(ObjectInstance&&) noexcept = default;
  ObjectInstance& operator=(ObjectInstance&&) noexcept = default;

  const std::string& name() const { return name_; }
  std::size_t ComponentCount() const { return components_.size(); }
  const std::string& ComponentType(std::size_t index) const {
    return components_.at(index).typeName;
  }
  ScriptObject* GetComponent(std::size_t index) const { return components_.at(index).object.get(); }

 private:
  std::string name_;
  std::vector<Component> components_;
};

}  // namespace VentorEngine
