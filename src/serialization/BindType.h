// BindType: names a binding type and makes its instances, which is what a
// provider pairs a served type with (the registry creates one instance per
// registered type). A plain value; any thread.
//
//   BindType::Of<Binding::NetVector3Bind>("Binding.NetVector3Bind")
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "serialization/ISerialize.h"

namespace Net::Serialize {

class BindType {
 public:
  using Factory = std::shared_ptr<const ISerialize<>> (*)();

  // No binding: CreateInstance fails.
  BindType() = default;
  BindType(std::string fullName, Factory factory)
      : fullName_(std::move(fullName)), factory_(factory) {}

  // The binding type B, made with its default constructor.
  template <typename B>
  requires std::is_base_of_v<ISerialize<>, B> && std::is_default_constructible_v<B>
  static BindType Of(std::string fullName) {
    return BindType(std::move(fullName),
                    []() -> std::shared_ptr<const ISerialize<>> { return std::make_shared<B>(); });
  }

  // The binding's full name ("Binding.NetVector3Bind").
  const std::string& FullName() const { return fullName_; }
  std::string ToString() const { return fullName_; }
  bool IsEmpty() const { return factory_ == nullptr; }

  // A new instance; NullReferenceException for an empty BindType.
  std::shared_ptr<const ISerialize<>> CreateInstance() const;

  friend bool operator==(const BindType& a, const BindType& b) {
    return a.factory_ == b.factory_ && a.fullName_ == b.fullName_;
  }

 private:
  std::string fullName_;
  Factory factory_ = nullptr;
};

}  // namespace Net::Serialize
