// The member-walking serialiser. It writes any described object as an object
// body: a mask of the members that are present, then those members in the
// encoding of their kind (base values, enumerations, collections with a null
// mask, maps, nested bodies). Beside the bodies it keeps the reflection type
// table, a registration-order table of 16-bit type indices that tag call
// arguments and, with recordType, nested values of derived types.
//
// Nesting and collection counts are bounded by Rt::InputLimits: objects
// nested past MaxDepth fail to read (hostile input) or write (reference
// cycles) with InvalidOperationException "序列化嵌套太深!"; a count past
// MaxElements or the frame fails as reading past it does.
//
// Text members follow the runtime's text, which has no null: an empty text
// member is absent (a top-level "" is still written, as 01 00).
//
// Threads: registration is meant to happen before traffic; the tables and
// the member cache are guarded by a reader-writer lock, so the entry points
// may be called from any thread. A body is read from and written to a
// segment that one thread owns.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/stream/Segment.h"
#include "network/share/FuncData.h"
#include "network/share/RPCModel.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"
#include "serialization/NetConvertBase.h"

namespace Net::Serialize {

class NetConvertBinary : public NetConvertBase {
 public:
  // One member of a type, or a whole type written as one unit (an array, a
  // generic collection or a base kind at the top level).
  class Member {
   public:
    virtual ~Member() = default;
    std::string name;
    bool IsPrimitive = false;
    bool IsEnum = false;
    bool IsArray = false;
    bool IsGenericType = false;
    const Rt::Type* Type = nullptr;
    Rt::TypeCode TypeCode = Rt::TypeCode::Empty;
    const Rt::Type* ItemType = nullptr;
    const Rt::Type* ItemType1 = nullptr;
    bool IsPrimitive1 = false;
    bool IsPrimitive2 = false;
    std::vector<const Rt::Type*> ItemTypes;
    Rt::Object defaultV;
    // The member's value in a default-constructed owner, where reading
    // starts; null when the owner has no factory.
    Rt::Object ownerDefault;
    bool Intricate = false;
    std::function<Rt::Object(const Rt::Object&)> getValue;
    std::function<void(Rt::Object&, const Rt::Object&)> setValue;

    // "{0} {1}": name and type.
    virtual std::string ToString() const;
    // The whole object: a whole-type entry stands for its object.
    virtual Rt::Object GetValue(const Rt::Object& target) const;
    virtual void SetValue(Rt::Object& target, const Rt::Object& value) const;
  };

  // A field or property: reads and writes it through its accessors. A
  // boxed structure is changed in its box, so member writes land in the
  // value being built.
  class FPMember : public Member {
   public:
    Rt::Object GetValue(const Rt::Object& target) const override;
    void SetValue(Rt::Object& target, const Rt::Object& value) const override;
  };

  using MemberList = std::shared_ptr<const std::vector<std::shared_ptr<const Member>>>;

  // ---- registration -----------------------------------------------------

  // Registers at the next index and builds the member list at once. Fails
  // with "已经添加{0}键，不需要添加了!" when the type is already there.
  static void AddSerializeType(const Rt::Type* type,
                               const std::vector<std::string>& onlyFields = {},
                               const std::vector<std::string>& ignoreFields = {});
  template <typename T>
  static void AddSerializeType(const std::vector<std::string>& onlyFields = {},
                               const std::vector<std::string>& ignoreFields = {}) {
    AddSerializeType(Rt::TypeOf<T>(), onlyFields, ignoreFields);
  }
  // Registers at the next index unless already there; no member list.
  static void AddBaseType(const Rt::Type* type);
  template <typename T>
  static void AddBaseType() {
    AddBaseType(Rt::TypeOf<T>());
  }
  static void AddNetworkType(const std::vector<const Rt::Type*>& types);
  template <typename T>
  static void AddNetworkType() {
    AddSerializeType(Rt::TypeOf<T>());
  }
  // Every listed type that is a public, concrete, non-generic class or
  // structure, in order, skipping those already registered. (A program's
  // described types stand for the managed module's types.)
  static void AddNetworkTypeAssembly(const std::vector<const Rt::Type*>& moduleTypes);
  // Members carrying this mark are left out of member lists built from now
  // on ("NonSerialized" unless changed).
  static void MakeNonSerializedAttribute(std::string markName);
  // Empties the tables and registers the 79 built-in types; true.
  static bool Init();
  // The type at the index, or null.
  static const Rt::Type* IndexToType(std::uint16_t index);
  // The index; KeyNotFoundException when the type is not registered.
  static std::uint16_t TypeToIndex(const Rt::Type* type);
  // Number of registered types.
  static int TypeCount();

  // ---- bodies -------------------------------------------------------------

  static void WriteObject(System::Segment& segment, const Rt::Type* type, const Rt::Object& target,
                          bool recordType, bool ignore);
  static Rt::Object ReadObject(System::Segment& segment, const Rt::Type* type, bool recordType,
                               bool ignore);
  // Collections of non-base elements: count, null mask, present elements.
  static void WriteArray(System::Segment& segment, const std::vector<Rt::Object>& list,
                         const Rt::Type* itemType, bool recordType, bool ignore);
  // `list` is already sized to the count; entries with a clear bit stay.
  static void ReadArray(System::Segment& segment, std::vector<Rt::Object>& list,
                        const Rt::Type* itemType, bool recordType, bool ignore);

  static MemberList GetMembers(const Rt::Type* type);
  static std::shared_ptr<Member> GetFPMember(const Rt::Type* type, const Rt::Type* fpType,
                                             std::string_view name, bool isClassField);
  static bool CanSerialized(const Rt::Type* type);

  // ---- entry points -------------------------------------------------------

  // Writes obj's body at Position (nothing for null); failures are logged
  // ("序列化:...出错 详细信息:..."); Count = Position in every case.
  static void SerializeObject(System::Segment& segment, const Rt::Object& obj,
                              bool recordType = false, bool ignore = false);
  // SerializeObject that tells whether the body was written whole (false
  // after a logged failure), so call framings can keep frames readable.
  static bool TrySerializeObject(System::Segment& segment, const Rt::Object& obj, bool recordType,
                                 bool ignore);
  // The same into a pooled segment, returned with Position 0.
  static System::SegmentPtr SerializeObject(const Rt::Object& obj, bool recordType = false,
                                            bool ignore = false);
  // A pooled segment holding obj's type index and body; null for null obj.
  static System::SegmentPtr Serialize(const Rt::Object& obj, bool recordType = false,
                                      bool ignore = false);
  // Failures propagate. isPush returns the segment to the pool afterwards.
  static Rt::Object DeserializeObject(System::Segment& segment, const Rt::Type* type,
                                      bool isPush = false, bool recordType = false,
                                      bool ignore = false);
  template <typename T>
  static T DeserializeObject(System::Segment& segment, bool isPush = false, bool recordType = false,
                             bool ignore = false) {
    return DeserializeObject(segment, Rt::TypeOf<T>(), isPush, recordType, ignore).template As<T>();
  }
  // Over a caller's bytes (never pooled).
  template <typename T>
  static T DeserializeObject(const std::vector<std::uint8_t>& buffer, int index, int count,
                             bool recordType = false, bool ignore = false) {
    return DeserializeObject(buffer, index, count, Rt::TypeOf<T>(), recordType, ignore)
        .template As<T>();
  }
  static Rt::Object DeserializeObject(const std::vector<std::uint8_t>& buffer, int index, int count,
                                      const Rt::Type* type, bool recordType = false,
                                      bool ignore = false);
  // A type index and a body; null when exhausted or the index is unknown.
  static Rt::Object Deserialize(System::Segment& segment, bool isPush = false,
                                bool recordType = false, bool ignore = false);

  // The 79 built-in types of the reflection table, in table order.
  static const std::vector<const Rt::Type*>& BuiltInTypes();

  // ---- call framing, tagged by reflection-table index --------------------

  // The frame of the call. A failure is logged and the frame written so far
  // is returned, cut before the failing argument so it stays readable.
  static std::vector<std::uint8_t> SerializeModel(const Share::RPCModel& model,
                                                  bool recordType = false);
  // An unknown tag ends the arguments with the error flag clear.
  static Share::FuncData DeserializeModel(const System::SharedBytes& buffer, int index, int count,
                                          bool recordType = false, bool ignore = false);
  // The older framing without a header: the name's string record, then the
  // non-null arguments (nulls are left out).
  static std::vector<std::uint8_t> Serialize(const std::string& func,
                                             const std::vector<Rt::Object>& pars);
  static Share::FuncData Deserialize(const System::SharedBytes& buffer, int index, int count,
                                     bool recordType = false, bool ignore = false);
};

}  // namespace Net::Serialize
