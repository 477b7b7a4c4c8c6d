// One argument of a text message: its type's full name and its value as
// JSON text. Shared by reference; one thread at a time.
#pragma once

#include <string>

namespace Net::Share {

class Parameter {
 public:
  std::string typeName;
  std::string jsonStr;

  Parameter() = default;
  Parameter(std::string typeName_, std::string jsonStr_)
      : typeName(std::move(typeName_)), jsonStr(std::move(jsonStr_)) {}
};

}  // namespace Net::Share
