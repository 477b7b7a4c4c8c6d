#include "components/DisplayOnly.h"

std::vector<Net::Rt::Object> DisplayOnly::Values() const {
  if (text.empty()) return {};
  return {Net::Rt::Object(text)};
}

DisplayOnly DisplayOnly::FromMark(const Net::Rt::Mark& mark) {
  DisplayOnly result;
  if (const Net::Rt::Object* value = mark.Value(0); value && value->Is<std::string>())
    result.text = value->As<std::string>();
  return result;
}
