#include "platform/engine/Resources.h"

#include <utility>

namespace VentorEngine {
namespace {

std::vector<std::shared_ptr<Object>>& Store() {
  static auto* store = new std::vector<std::shared_ptr<Object>>;
  return *store;
}

}  // namespace

std::vector<std::shared_ptr<Object>> Resources::LoadAll() { return Store(); }

void Resources::Add(std::shared_ptr<Object> resource) { Store().push_back(std::move(resource)); }

void Resources::Clear() { Store().clear(); }

}  // namespace VentorEngine
