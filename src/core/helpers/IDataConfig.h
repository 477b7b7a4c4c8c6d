// The interface of a design-data row type read by TableConfig. A row type
// has a public constructor without arguments, is described for the runtime
// (NET_TYPE) and is named after its sheet followed by "DataConfig": rows of
// the sheet Item are read into ItemDataConfig. Init fills the object from
// one row; ID identifies the row, so that every filter of a row type shares
// one object per ID.
//
// Objects are filled on the thread that asks TableConfig for them.
#pragma once

#include <cstdint>

#include "core/helpers/DataRow.h"

namespace Net::Share {

class IDataConfig {
 public:
  virtual ~IDataConfig() = default;

  virtual std::int32_t ID() const = 0;
  virtual void ID(std::int32_t value) = 0;
  virtual void Init(const Net::Config::DataRow& row) = 0;
};

}  // namespace Net::Share
