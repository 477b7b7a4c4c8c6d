// The one-byte-hash tagged call codec: each argument is tagged with its
// type's hash in this codec's own table (the number of types registered
// before it, modulo 256) and followed by its object body. The table starts
// from the reflection table's 79 built-in types in the same order, so both
// ends must register further types in the same order.
// Registration before traffic; the codec itself may run on any thread.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/stream/SharedBytes.h"
#include "network/share/FuncData.h"
#include "network/share/RPCModel.h"
#include "platform/runtime/Type.h"
#include "serialization/NetConvertBase.h"

namespace Net::Serialize {

class NetConvertFast : public NetConvertBase {
 public:
  // The frame of the call. An argument of an unregistered type fails to the
  // caller (IOException); a failing body is logged and replaced by the null
  // marker, so the frame stays readable.
  static std::vector<std::uint8_t> Serialize(const Share::RPCModel& model, bool recordType = false);
  static Share::FuncData Deserialize(const System::SharedBytes& buffer, int index, int count,
                                     bool recordType = false);

  // Registers with the next hash; "已经添加{0}键，不需要添加了!" when present.
  static void AddSerializeType(const Rt::Type* type);
  template <typename T>
  static void AddSerializeType() {
    AddSerializeType(Rt::TypeOf<T>());
  }
  // Every listed type that is not abstract (has a factory), in order; a
  // failure stops the walk. A program's described types stand for a module.
  static void AddAssembly(const std::vector<const Rt::Type*>& moduleTypes);
  static void AddNameSpaceTypes(const std::vector<const Rt::Type*>& moduleTypes,
                                std::string_view nameSpace);
  // IOException when the type is not registered.
  static std::uint16_t GetTypeHash(const Rt::Type* type);
  // Null, after logging, when no type has the hash.
  static const Rt::Type* GetTypeHash(std::uint16_t hash);
  // Empties the table and registers the 79 built-in types.
  static void Init();
};

}  // namespace Net::Serialize
