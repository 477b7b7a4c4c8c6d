// Arbitrary record runs through the record reader with a real call codec
// (the type-name codec or the binding codec) on the client's or the
// server's side. Broken calls are skipped, broken records end the reading;
// nothing may crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/stream/Segment.h"
#include "network/wire/Framing.h"
#include "serialization/NetConvert.h"
#include "serialization/NetConvertFast2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Net::Serialize;
  using Net::Wire::Framing;
  if (size == 0) return 0;
  static const bool initialised = NetConvertFast2::Init();
  (void)initialised;
  Framing::Hooks hooks;
  if (data[0] & 1) {
    hooks.deserializeRpc = [](const Net::System::SharedBytes& b, int i, int n) {
      Net::System::Segment segment(b, i, n, false);
      return NetConvertFast2::DeserializeModel(segment, false);
    };
  } else {
    hooks.deserializeRpc = [](const Net::System::SharedBytes& b, int i, int n) {
      return NetConvert::Deserialize(b, i, n);
    };
  }
  hooks.decodeRelay = !(data[0] & 2);
  hooks.handler = [](Net::Share::RPCModel& model, Net::System::Segment&) {
    volatile std::size_t n = model.Buffer()->size() + model.pars.size() + model.func.size();
    (void)n;
  };
  Framing framing(Framing::Transport::Udp, hooks);
  Net::System::Segment segment(
      Net::System::MakeSharedBytes(std::vector<std::uint8_t>(data + 1, data + size)), false);
  framing.DataHandle(segment);
  return 0;
}
