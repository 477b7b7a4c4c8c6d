// One scene operation: three command bytes, names, a position, rotation and
// direction, identities and indices, and a byte buffer (often a call frame).
// A value record whose defaults are all zero (a default rotation is 0,0,0,0);
// the field order is the order the serialisers write. Any thread.
#pragma once

#include <cstdint>
#include <string>

#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"
#include "core/stream/SharedBytes.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::Share {

struct Operation {
  std::uint8_t cmd = 0;
  std::uint8_t cmd1 = 0;
  std::uint8_t cmd2 = 0;
  std::string name;
  Vector3 position;
  Quaternion rotation;
  Vector3 direction;
  std::int32_t identity = 0;
  std::int32_t uid = 0;
  std::int32_t index = 0;
  std::int32_t index1 = 0;
  std::int32_t index2 = 0;
  std::int32_t index3 = 0;
  // Null when absent; shared by copies, as the record's arrays are.
  System::SharedBytes buffer;
  std::string name1;
  std::string name2;

  Operation() = default;
  explicit Operation(std::uint8_t cmd_) : cmd(cmd_) {}
  Operation(std::uint8_t cmd_, System::SharedBytes buffer_)
      : cmd(cmd_), buffer(std::move(buffer_)) {}
  Operation(std::uint8_t cmd_, std::int32_t identity_) : cmd(cmd_), identity(identity_) {}
  Operation(std::uint8_t cmd_, std::string name_) : cmd(cmd_), name(std::move(name_)) {}
  Operation(std::uint8_t cmd_, std::string name_, std::string name1_)
      : cmd(cmd_), name(std::move(name_)), name1(std::move(name1_)) {}
  Operation(std::uint8_t cmd_, std::string name_, const Vector3& direction_)
      : cmd(cmd_), name(std::move(name_)), direction(direction_) {}
  Operation(std::uint8_t cmd_, std::int32_t identity_, const Vector3& direction_)
      : cmd(cmd_), direction(direction_), identity(identity_) {}
  Operation(std::uint8_t cmd_, std::string name_, std::int32_t index_)
      : cmd(cmd_), name(std::move(name_)), index(index_) {}
  Operation(std::uint8_t cmd_, std::string name_, const Vector3& position_,
            const Quaternion& rotation_)
      : cmd(cmd_), name(std::move(name_)), position(position_), rotation(rotation_) {}
  Operation(std::uint8_t cmd_, std::int32_t identity_, const Vector3& position_,
            const Quaternion& rotation_)
      : cmd(cmd_), position(position_), rotation(rotation_), identity(identity_) {}
  Operation(std::uint8_t cmd_, std::string name_, const Vector3& direction_,
            const Vector3& position_, const Quaternion& rotation_)
      : cmd(cmd_),
        name(std::move(name_)),
        position(position_),
        rotation(rotation_),
        direction(direction_) {}
  Operation(std::uint8_t cmd_, std::int32_t identity_, const Vector3& direction_,
            const Vector3& position_, const Quaternion& rotation_)
      : cmd(cmd_),
        position(position_),
        rotation(rotation_),
        direction(direction_),
        identity(identity_) {}
  // The scale travels in `direction`.
  Operation(std::uint8_t cmd_, std::string name_, const Vector3& position_,
            const Quaternion& rotation_, const Vector3& localScale)
      : cmd(cmd_),
        name(std::move(name_)),
        position(position_),
        rotation(rotation_),
        direction(localScale) {}
  Operation(std::uint8_t cmd_, std::int32_t identity_, const Vector3& position_,
            const Quaternion& rotation_, const Vector3& localScale)
      : cmd(cmd_),
        position(position_),
        rotation(rotation_),
        direction(localScale),
        identity(identity_) {}

  // Field by field, as the managed record compares; the buffer by identity.
  bool operator==(const Operation&) const = default;

  // "{0}:{1}:{2}:{3}:{4}": cmd, name, position, rotation, direction.
  std::string ToString() const;
};

}  // namespace Net::Share

NET_TYPE(Net::Share::Operation, "Net.Share.Operation") {
  using Net::Share::Operation;
  b.Field("cmd", &Operation::cmd)
      .Field("cmd1", &Operation::cmd1)
      .Field("cmd2", &Operation::cmd2)
      .Field("name", &Operation::name)
      .Field("position", &Operation::position)
      .Field("rotation", &Operation::rotation)
      .Field("direction", &Operation::direction)
      .Field("identity", &Operation::identity)
      .Field("uid", &Operation::uid)
      .Field("index", &Operation::index)
      .Field("index1", &Operation::index1)
      .Field("index2", &Operation::index2)
      .Field("index3", &Operation::index3)
      .Field("buffer", &Operation::buffer)
      .Field("name1", &Operation::name1)
      .Field("name2", &Operation::name2);
}
