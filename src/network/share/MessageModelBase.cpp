/*
 * Rebuilds argument values from their type names and JSON texts, keeping one result per entry so
 * that positions still match the method's parameters.
 */
#include "network/share/MessageModelBase.h"

#include "core/helpers/AssemblyHelper.h"
#include "network/share/internal/ObjectJson.h"
#include "platform/runtime/Exceptions.h"

namespace Net::Share {

std::optional<std::vector<Rt::Object>> MessageModelBase::GetPars() const {
  if (!pars) return std::nullopt;
  std::vector<Rt::Object> out;
  out.reserve(pars->size());
  for (const auto& parameter : *pars) {
    if (!parameter) {
      out.emplace_back();
      continue;
    }
    const Rt::Type* type = Helper::AssemblyHelper::GetType(parameter->typeName);
    // An unresolved name yields a null in its slot, and its JSON is not parsed.
    if (type == nullptr) {
      out.emplace_back();
      continue;
    }
    nlohmann::ordered_json json;
    try {
      json = nlohmann::ordered_json::parse(parameter->jsonStr);
    } catch (const nlohmann::json::exception& e) {
      // Callers see the runtime's own exception type for malformed JSON, not the library's.
      throw Rt::SerializationException(e.what());
    }
    out.push_back(detail::ObjectFromJson(json, type));
  }
  return out;
}

}  // namespace Net::Share
