/*
 * Turns a call's arguments into type-name and JSON pairs, which the base class's GetPars turns
 * back into values.
 */
#include "network/share/MessageModel.h"

#include "network/share/internal/ObjectJson.h"

namespace Net::Share {

MessageModel::MessageModel(std::uint8_t cmd_, std::string func_,
                           const std::optional<std::vector<Rt::Object>>& pars_) {
  cmd = cmd_;
  func = std::move(func_);
  // An absent list leaves pars absent; an empty one makes it present but empty.
  if (!pars_) return;
  pars.emplace();
  pars->reserve(pars_->size());
  for (const Rt::Object& value : *pars_) {
    if (value.IsNull()) {
      pars->push_back(nullptr);
      continue;
    }
    pars->push_back(
        std::make_shared<Parameter>(value.Type()->FullName(), detail::ObjectToJson(value).dump()));
  }
}

}  // namespace Net::Share
