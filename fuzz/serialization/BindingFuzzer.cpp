// Arbitrary bytes through every built-in binding: each registered type's
// reader, the unlisted engine binding and the map helpers. A reader may
// refuse its input with one of the runtime's exceptions; it must never touch
// memory outside the buffer or allocate what the input only claims. A batch
// that decodes re-encodes to canonical bytes that decode to the same batch.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "network/share/OperationList.h"
#include "platform/runtime/Exceptions.h"
#include "serialization/BaseBind.h"
#include "serialization/DictionaryBind.h"
#include "serialization/MyDictionaryBind.h"
#include "serialization/NetConvertFast2.h"
#include "serialization/NetShareOperationListBind.h"
#include "serialization/NetVector3Bind.h"
#include "serialization/VentorEngineRectIntBind.h"
#include "serialization/VentorEngineRectOffsetBind.h"
#include "serialization/VentorEngineVector2IntBind.h"
#include "serialization/VentorEngineVector3IntBind.h"

namespace {

using Net::Serialize::NetConvertFast2;
using Net::System::Segment;
using Bytes = std::vector<std::uint8_t>;

template <typename F>
void Refusable(F&& read) {
  try {
    read();
  } catch (const Net::Rt::Exception&) {
    // Refused input is the reader's right.
  }
}

Bytes Encode(const Net::Share::OperationList& list, std::size_t room) {
  Segment s(Net::System::MakeSharedBytes(room));
  Binding::NetShareOperationListBind().Write(list, s);
  return Bytes(s.Buffer->begin(), s.Buffer->begin() + s.Position);
}

void CheckCanonical(const Bytes& input) {
  Segment s(Net::System::MakeSharedBytes(input));
  Net::Share::OperationList list;
  try {
    list = Binding::NetShareOperationListBind().Read(s);
  } catch (const Net::Rt::Exception&) {
    return;
  }
  // Invalid UTF-8 comes back as U+FFFD, up to three bytes for one.
  const std::size_t room = 3 * input.size() + 64;
  const Bytes once = Encode(list, room);
  Segment again(Net::System::MakeSharedBytes(once));
  const Bytes twice = Encode(Binding::NetShareOperationListBind().Read(again), room);
  if (once != twice || again.Position != static_cast<std::int32_t>(once.size())) {
    std::fprintf(stderr, "a decoded batch does not survive its own encoding\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the reader: a registered type's binding by index,
  // or one of the bindings no provider lists; the rest is its input.
  const Bytes input(data + 1, data + size);
  const auto bytes = Net::System::MakeSharedBytes(input);
  const int types = NetConvertFast2::TypeCount();
  const int pick = data[0] % (types + 7);
  Segment s(bytes);
  if (pick < types) {
    const auto* type = NetConvertFast2::IndexToType(static_cast<std::uint16_t>(pick));
    Refusable([&] { NetConvertFast2::DeserializeObject(type, s, false); });
  } else if (pick == types) {
    Refusable([&] { Binding::VentorEngineVector3IntGenericBind().Read(s); });
  } else if (pick == types + 1) {
    Refusable([&] { Binding::VentorEngineVector2IntGenericBind().Read(s); });
  } else if (pick == types + 2) {
    Refusable([&] { Binding::VentorEngineRectIntArrayBind().Read(s); });
  } else if (pick == types + 3) {
    Refusable([&] { Binding::VentorEngineRectOffsetGenericBind().Read(s); });
  } else if (pick == types + 4) {
    Refusable([&] {
      Binding::DictionaryBind<std::int32_t, Net::Vector3>().Read(s, Binding::NetVector3Bind());
    });
  } else if (pick == types + 5) {
    Refusable([&] {
      Binding::MyDictionaryBind<std::string, std::string>().Read(s,
                                                                 Binding::BaseBind<std::string>());
    });
  } else {
    CheckCanonical(input);
  }
  return 0;
}
