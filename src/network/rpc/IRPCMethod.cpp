/*
 * Builds a method's text piece by piece; a null descriptor gives an empty string, and a missing
 * return type prints as "Void".
 */
#include "network/rpc/IRPCMethod.h"

#include "platform/runtime/Type.h"

namespace Net::Share {

std::string MethodText(const Rt::Method* method) {
  if (method == nullptr) return {};
  std::string text = method->ReturnType() ? method->ReturnType()->Name() : "Void";
  text += ' ';
  text += method->Name();
  text += '(';
  for (std::size_t i = 0; i < method->Parameters().size(); ++i) {
    if (i != 0) text += ", ";
    text += method->Parameters()[i]->Name();
  }
  text += ')';
  return text;
}

}  // namespace Net::Share
