// A key and a value held as boxed values: what a map yields to callers that
// walk it without knowing its types. A plain value: any thread.
#pragma once

#include "platform/runtime/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net::System {

struct DictionaryEntry {
  Rt::Object Key;
  Rt::Object Value;

  bool operator==(const DictionaryEntry&) const = default;
};

}  // namespace Net::System

NET_TYPE(Net::System::DictionaryEntry, "System.Collections.DictionaryEntry") {
  b.Struct()
      .Field("Key", &Net::System::DictionaryEntry::Key)
      .Field("Value", &Net::System::DictionaryEntry::Value);
}
