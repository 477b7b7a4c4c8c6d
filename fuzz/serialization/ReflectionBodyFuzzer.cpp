// Arbitrary bytes read as an object body of every built-in type and of a
// nested fixture type, with and without type tags: decoding may fail, but
// only with an exception, never by touching memory it should not.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/TypeBuilder.h"
#include "serialization/NetConvertBinary.h"

namespace FuzzFixture {
struct Leaf {
  int id = 0;
  std::string text;
  std::vector<float> values;
  bool operator==(const Leaf&) const = default;
};
struct Node {
  std::shared_ptr<Leaf> leaf;
  Net::Rt::List<std::shared_ptr<Leaf>> leaves;
  std::shared_ptr<Node> next;
};
}  // namespace FuzzFixture
NET_TYPE(FuzzFixture::Leaf, "FuzzFixture.Leaf") {
  b.Class()
      .Field("id", &FuzzFixture::Leaf::id)
      .Field("text", &FuzzFixture::Leaf::text)
      .Field("values", &FuzzFixture::Leaf::values);
}
NET_TYPE(FuzzFixture::Node, "FuzzFixture.Node") {
  b.Class()
      .Field("leaf", &FuzzFixture::Node::leaf)
      .Field("leaves", &FuzzFixture::Node::leaves)
      .Field("next", &FuzzFixture::Node::next);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Net::Serialize::NetConvertBinary;
  static const bool registered = [] {
    NetConvertBinary::AddSerializeType<FuzzFixture::Leaf>();
    NetConvertBinary::AddSerializeType<FuzzFixture::Node>();
    return true;
  }();
  (void)registered;
  if (size == 0) return 0;
  const auto bytes = Net::System::MakeSharedBytes(std::vector<std::uint8_t>(data + 1, data + size));
  const bool recordType = data[0] & 1;
  std::vector<const Net::Rt::Type*> types = NetConvertBinary::BuiltInTypes();
  types.push_back(Net::Rt::TypeOf<FuzzFixture::Node>());
  const auto* type = types[data[0] % types.size()];
  try {
    Net::System::Segment segment(bytes, 0, static_cast<int>(bytes->size()), false);
    NetConvertBinary::ReadObject(segment, type, recordType, false);
  } catch (const std::exception&) {
  }
  try {
    Net::System::Segment segment(bytes, 0, static_cast<int>(bytes->size()), false);
    NetConvertBinary::Deserialize(segment, false, recordType, true);
  } catch (const std::exception&) {
  }
  return 0;
}
