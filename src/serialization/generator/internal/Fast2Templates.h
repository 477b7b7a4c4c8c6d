// The source templates of the binding generator (Fast2BuildMethod). The
// binding template splits at "{Split}" into its pieces, numbered from 0:
//   0 file head, the binding type, the head of Write (mask room reserved)
//   1 write a member with the stream's own writer
//   2 write a member through a binding (classes, arrays and lists of records)
//   3 write a map member through the map binding
//   4 tail of Write (mask written in front), head of Read (mask read)
//   5 read a member with the stream's own reader
//   6 read a member through a binding
//   7 read a map member
//   8 tail of Read, the type-erased pair, end of type and namespace
//   9 write a structure member, kept only when one of its own fields is
// Placeholders: {TYPENAME} the identifier, {TYPE} the C++ source name,
// {SIZE} the mask bytes, {INCLUDES} the headers the members need; per member
// {BITPOS} its mask byte, {FIELDINDEX} its bit number (1 to 8), {FIELDNAME}
// its name, {VALUE} the expression that reads it, {DEFAULT} the one that
// reads it from the default value, {STORE} the statement that
// stores `item` into it, {Condition}, {READTYPE}, {BINDTYPE}, {MAPBIND},
// {KEYTYPE} and {VALUETYPE}.
#pragma once

#include <string>
#include <string_view>

namespace Net::Serialize::detail {

// Replaces every occurrence of `from` (placeholders, spellings) in text.
inline void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

inline constexpr std::string_view kFast2BindTemplate =
    R"(// Binding of {TYPE}. Generated source: do not edit.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/stream/Segment.h"
#include "platform/runtime/List.h"
#include "platform/runtime/Object.h"
#include "serialization/ArrayBind.h"
#include "serialization/BaseArrayBind.h"
#include "serialization/BaseBind.h"
#include "serialization/BaseListBind.h"
#include "serialization/BindReadGuard.h"
#include "serialization/Fast2Access.h"
#include "serialization/GenericBind.h"
#include "serialization/ISerialize.h"
#include "serialization/NetConvertBase.h"
{INCLUDES}
namespace Binding {

struct {TYPENAME}Bind : public Net::Serialize::ISerialize<{TYPE}> {
  void Write([[maybe_unused]] const {TYPE}& value,
             Net::System::Segment& stream) const override {
    const Net::Serialize::BindReadGuard depth;
    // Read starts from a default value: members equal to it are left out.
    [[maybe_unused]] static const {TYPE} defaults = {TYPE}();
    std::array<std::uint8_t, {SIZE}> bits{};
    const std::int32_t pos = stream.Position;
    stream.Write(bits.data(), {SIZE});
{Split}    if ({Condition}) {  // {FIELDNAME}
      Net::Serialize::NetConvertBase::SetBit(bits[{BITPOS}], {FIELDINDEX}, true);
      stream.Write(Net::Serialize::Fast2Access::Deref({VALUE}));
    }
{Split}    if ({Condition}) {  // {FIELDNAME}
      Net::Serialize::NetConvertBase::SetBit(bits[{BITPOS}], {FIELDINDEX}, true);
      {BINDTYPE}().Write(Net::Serialize::Fast2Access::Deref({VALUE}), stream);
    }
{Split}    if ({Condition}) {  // {FIELDNAME}
      Net::Serialize::NetConvertBase::SetBit(bits[{BITPOS}], {FIELDINDEX}, true);
      {MAPBIND}<{KEYTYPE}, {VALUETYPE}>().Write(Net::Serialize::Fast2Access::Deref({VALUE}), stream,
                                               {BINDTYPE}());
    }
{Split}    const std::int32_t end = stream.Position;
    stream.Position = pos;
    stream.Write(bits.data(), {SIZE});
    stream.Position = end;
  }

  {TYPE} Read(Net::System::Segment& stream) const override {
    const Net::Serialize::BindReadGuard depth;
    std::array<std::uint8_t, {SIZE}> bits{};
    for (std::uint8_t& b : bits) b = stream.ReadByte();
    {TYPE} value = {TYPE}();
{Split}    if (Net::Serialize::NetConvertBase::GetBit(bits[{BITPOS}], {FIELDINDEX})) {  // {FIELDNAME}
      auto item = stream.{READTYPE}();
      {STORE}
    }
{Split}    if (Net::Serialize::NetConvertBase::GetBit(bits[{BITPOS}], {FIELDINDEX})) {  // {FIELDNAME}
      auto item = {BINDTYPE}().Read(stream);
      {STORE}
    }
{Split}    if (Net::Serialize::NetConvertBase::GetBit(bits[{BITPOS}], {FIELDINDEX})) {  // {FIELDNAME}
      auto item = {MAPBIND}<{KEYTYPE}, {VALUETYPE}>().Read(stream, {BINDTYPE}());
      {STORE}
    }
{Split}    return value;
  }

  void WriteValue(const Net::Rt::Object& value, Net::System::Segment& stream) const override {
    Write(value.As<{TYPE}>(), stream);
  }
  Net::Rt::Object ReadValue(Net::System::Segment& stream) const override {
    return Net::Rt::Object(Read(stream));
  }
};

}  // namespace Binding
{Split}    if (Net::Serialize::Fast2Access::WriteStruct({BINDTYPE}(), {VALUE}, {DEFAULT}, stream)) {  // {FIELDNAME}
      Net::Serialize::NetConvertBase::SetBit(bits[{BITPOS}], {FIELDINDEX}, true);
    }
)";

// Appended to the N`Bind` source: arrays of the type through its binding.
inline constexpr std::string_view kFast2ArrayTemplate = R"(
namespace Binding {

// Arrays of {TYPE}: the count, then each element through {BINDTYPE}.
struct {TYPENAME}ArrayBind final : ArrayBind<{BINDTYPE}> {};

}  // namespace Binding
)";

// Appended to the N`Bind` source: lists of the type through its binding.
inline constexpr std::string_view kFast2GenericTemplate = R"(
namespace Binding {

// Lists of {TYPE}: the count, then each element through {BINDTYPE}.
struct {TYPENAME}GenericBind final : GenericBind<{BINDTYPE}> {};

}  // namespace Binding
)";

// The binding of one map type, outside any namespace.
inline constexpr std::string_view kFast2DictionaryTemplate =
    R"(// Binding of {TYPE}. Generated source: do not edit.
#pragma once

#include <cstdint>

#include "core/stream/Segment.h"
#include "platform/runtime/Object.h"
#include "serialization/BaseArrayBind.h"
#include "serialization/BaseBind.h"
#include "serialization/BaseListBind.h"
#include "serialization/ISerialize.h"
#include "{MAPBINDHEADER}"
{INCLUDES}
// The count, then each entry's key in the stream's encoding and its value
// through {BINDTYPE}.
struct {TYPENAME} : public Net::Serialize::ISerialize<{TYPE}> {
  void Write(const {TYPE}& value, Net::System::Segment& stream) const override {
    Binding::{MAPBIND}<{KEYTYPE}, {VALUETYPE}>().Write(value, stream, Binding::{BINDTYPE}());
  }
  {TYPE} Read(Net::System::Segment& stream) const override {
    return Binding::{MAPBIND}<{KEYTYPE}, {VALUETYPE}>().Read(stream, Binding::{BINDTYPE}());
  }
  void WriteValue(const Net::Rt::Object& value, Net::System::Segment& stream) const override {
    Write(value.As<{TYPE}>(), stream);
  }
  Net::Rt::Object ReadValue(Net::System::Segment& stream) const override {
    return Net::Rt::Object(Read(stream));
  }
};
)";

// Head and tail of the provider; one line per pair goes between them.
inline constexpr std::string_view kFast2ProviderHead =
    R"(// Provider of the generated bindings. Generated source: do not edit.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/List.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/BindType.h"
#include "serialization/IBindingType.h"
{INCLUDES}
namespace {NAMESPACE} {
namespace {

// Hand one to Net::Serialize::NetConvertFast2::AddProvider before the
// registry's first use. Its name is not the framework's provider's
// (Binding::BindingType), so the two never stand for each other.
class {CLASS} final : public Net::Serialize::IBindingType {
 public:
  {CLASS}() {
    [[maybe_unused]] Net::Serialize::BindTypeList& list = bindTypes_;
)";

inline constexpr std::string_view kFast2ProviderLine =
    R"(    list.emplace_back(Net::Rt::TypeOf<{TYPE}>(),
                      Net::Serialize::BindType::Of<{BINDTYPE}>("{BINDNAME}"));
)";

inline constexpr std::string_view kFast2ProviderTail = R"(  }

  std::int32_t SortingOrder() const override { return {SORTINGORDER}; }
  const Net::Serialize::BindTypeList& BindTypes() const override { return bindTypes_; }

 private:
  Net::Serialize::BindTypeList bindTypes_;
};

}  // namespace
}  // namespace {NAMESPACE}
)";

// One type's unit of an in-process build: its bindings, and the function
// the build's provider calls to add the type's pairs.
inline constexpr std::string_view kFast2DynamicUnit = R"(// Generated source: do not edit.
#include "platform/runtime/List.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/BindType.h"
#include "serialization/IBindingType.h"
{INCLUDES}
namespace Binding {

void {ADDER}(Net::Serialize::BindTypeList& list) {
{LINES}}

}  // namespace Binding
)";

// The entry of the library an in-process build makes: hands the provider to
// the loader through the host pointer.
inline constexpr std::string_view kFast2DynamicEntry = R"(
extern "C" int NetModuleMain(void* host) {
  static const Binding::DynamicBindingType provider;
  *static_cast<const Net::Serialize::IBindingType**>(host) = &provider;
  return 0;
}
)";

}  // namespace Net::Serialize::detail
