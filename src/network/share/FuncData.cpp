/*
 * Gives bounds-checked access to a decoded call's arguments and a short text form.
 */
#include "network/share/FuncData.h"

#include "platform/runtime/Format.h"

namespace Net::Share {

const Rt::Object& FuncData::operator[](std::size_t i) const {
  // A negative index converts to a huge i and throws too.
  if (i >= pars.size())
    throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  return pars[i];
}

std::string FuncData::ToString() const { return Rt::Format("{0}:{1}", name, "System.Object[]"); }

}  // namespace Net::Share
