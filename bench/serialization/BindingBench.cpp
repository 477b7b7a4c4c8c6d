// A scene frame (an OperationList of 500 operations) encoded and decoded by
// the binding codec and by msgpack-cxx over the same data: operations per
// second for each, and the bytes each puts on the wire. msgpack writes each
// operation as a positional array of its sixteen fields, the vectors as
// float arrays, an absent buffer as nil.
#define MSGPACK_NO_BOOST
#include <msgpack.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "../containers/RatioReporter.h"
#include "network/share/OperationList.h"
#include "serialization/NetConvertFast2.h"

namespace msgpack {
// Compares two codecs on the same generated frame, for speed in both directions and for encoded
// size. The adaptors below teach msgpack to write and read the operation types, and the binding
// codec is called directly. SceneFrame builds the frame once, and all four benchmarks as well as
// main use that one object. Before any timing, main decodes with each codec and re-encodes the
// result with the other, and exits with 1 if the bytes differ.
MSGPACK_API_VERSION_NAMESPACE(MSGPACK_DEFAULT_API_NS) {
  namespace adaptor {

  template <>
  struct pack<Net::Share::Operation> {
    template <typename Stream>
    packer<Stream>& operator()(packer<Stream>& o, const Net::Share::Operation& v) const {
      // The fields carry no names, so their order here is the format. The converter below reads
      // them by index, from cmd at 0 to name2 at 15; a new field needs the same place in both and
      // a new count.
      o.pack_array(16);
      o.pack(v.cmd);
      o.pack(v.cmd1);
      o.pack(v.cmd2);
      o.pack(v.name);
      // A nested array counts as one of the sixteen elements: position is element 4, rotation 5
      // and direction 6.
      o.pack_array(3).pack_float(v.position.x).pack_float(v.position.y).pack_float(v.position.z);
      o.pack_array(4)
          .pack_float(v.rotation.x)
          .pack_float(v.rotation.y)
          .pack_float(v.rotation.z)
          .pack_float(v.rotation.w);
      o.pack_array(3).pack_float(v.direction.x).pack_float(v.direction.y).pack_float(v.direction.z);
      o.pack(v.identity).pack(v.uid).pack(v.index).pack(v.index1).pack(v.index2).pack(v.index3);
      // A null buffer becomes nil and an empty one a binary value of length 0, so the reader can
      // tell them apart.
      if (v.buffer) {
        const auto size = static_cast<std::uint32_t>(v.buffer->size());
        // This writes only the header with the length; exactly that many body bytes must follow.
        o.pack_bin(size);
        o.pack_bin_body(reinterpret_cast<const char*>(v.buffer->data()), size);
      } else {
        o.pack_nil();
      }
      o.pack(v.name1);
      o.pack(v.name2);
      return o;
    }
  };

  template <>
  struct convert<Net::Share::Operation> {
    // Returns the first element after checking type and length, so the fixed indices used by the
    // callers stay in bounds. Any other shape throws type_error.
    static const msgpack::object* Array(const msgpack::object& o, std::uint32_t size) {
      if (o.type != msgpack::type::ARRAY || o.via.array.size != size) throw msgpack::type_error();
      return o.via.array.ptr;
    }
    const msgpack::object& operator()(const msgpack::object& o, Net::Share::Operation& v) const {
      const msgpack::object* f = Array(o, 16);
      v.cmd = f[0].as<std::uint8_t>();
      v.cmd1 = f[1].as<std::uint8_t>();
      v.cmd2 = f[2].as<std::uint8_t>();
      f[3].convert(v.name);
      const msgpack::object* p = Array(f[4], 3);
      v.position = {p[0].as<float>(), p[1].as<float>(), p[2].as<float>()};
      const msgpack::object* r = Array(f[5], 4);
      v.rotation = {r[0].as<float>(), r[1].as<float>(), r[2].as<float>(), r[3].as<float>()};
      const msgpack::object* d = Array(f[6], 3);
      v.direction = {d[0].as<float>(), d[1].as<float>(), d[2].as<float>()};
      v.identity = f[7].as<std::int32_t>();
      v.uid = f[8].as<std::int32_t>();
      v.index = f[9].as<std::int32_t>();
      v.index1 = f[10].as<std::int32_t>();
      v.index2 = f[11].as<std::int32_t>();
      v.index3 = f[12].as<std::int32_t>();
      // The bytes are copied out because bin.ptr refers to memory that the decoded operation does
      // not own. A nil leaves v.buffer as it was.
      if (f[13].type == msgpack::type::BIN) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(f[13].via.bin.ptr);
        v.buffer = Net::System::MakeSharedBytes(
            std::vector<std::uint8_t>(bytes, bytes + f[13].via.bin.size));
      }
      f[14].convert(v.name1);
      f[15].convert(v.name2);
      return o;
    }
  };

  template <>
  struct pack<Net::Share::OperationList> {
    template <typename Stream>
    packer<Stream>& operator()(packer<Stream>& o, const Net::Share::OperationList& v) const {
      o.pack_array(2);
      o.pack(v.frame);
      // A missing list is written as nil, an existing but empty one as an array of no elements.
      if (v.operations)
        o.pack(*v.operations);
      else
        o.pack_nil();
      return o;
    }
  };

  template <>
  struct convert<Net::Share::OperationList> {
    const msgpack::object& operator()(const msgpack::object& o,
                                      Net::Share::OperationList& v) const {
      if (o.type != msgpack::type::ARRAY || o.via.array.size != 2) throw msgpack::type_error();
      v.frame = o.via.array.ptr[0].as<std::uint32_t>();
      // Reading the vector runs the Operation converter above for each element. A nil leaves the
      // pointer untouched.
      if (o.via.array.ptr[1].type != msgpack::type::NIL)
        v.operations = std::make_shared<std::vector<Net::Share::Operation>>(
            o.via.array.ptr[1].as<std::vector<Net::Share::Operation>>());
      return o;
    }
  };

  }  // namespace adaptor
}  // MSGPACK_API_VERSION_NAMESPACE
}  // namespace msgpack

namespace {

using Net::Serialize::NetConvertFast2;
using Net::Share::Operation;
using Net::Share::OperationList;
using Bytes = std::vector<std::uint8_t>;

constexpr int kOperations = 500;

// What the engine-side components send in one frame: mostly transform
// updates, then animator calls with a small call frame, a few spawns with a
// template name, and removals.
const OperationList& SceneFrame() {
  // Built on the first call and then shared, so the cost of generating the frame falls on main's
  // check and not on a timed loop.
  static const OperationList frame = [] {
    // The fixed seed gives the same frame in every run of one build, which keeps the byte counts
    // comparable.
    std::mt19937 rng(90210);
    std::uniform_real_distribution<float> coord(-200, 200);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::vector<Operation> ops;
    ops.reserve(kOperations);
    for (int i = 0; i < kOperations; ++i) {
      // Values 0 to 19 set the mix: 0-11 are transforms (60%), 12-16 animator calls (25%), 17-18
      // spawns (10%) and 19 a removal (5%).
      const int kind = static_cast<int>(rng() % 20);
      Operation op;
      op.identity = 10000 + static_cast<std::int32_t>(rng() % 3000);
      op.uid = 1 + static_cast<std::int32_t>(rng() % 16);
      if (kind < 12) {  // transform
        op.cmd = 101;
        // Height is scaled down: 200 * 0.05 gives a range of about -10 to 10, against -200 to 200
        // on the ground axes.
        op.position = Net::Vector3(coord(rng), coord(rng) * 0.05f, coord(rng));
        op.rotation = Net::Quaternion(0, unit(rng), 0, unit(rng));
        // On average one transform in twelve sets a direction; the others keep the default value.
        if (kind == 0) op.direction = Net::Vector3(1, 1, 1);
      } else if (kind < 17) {  // animator parameter or call
        op.cmd = 105;
        op.index = static_cast<std::int32_t>(rng() % 40);
        // 6 plus 0 to 7 gives a call of 6 to 13 bytes.
        Bytes call(6 + rng() % 8);
        for (auto& b : call) b = static_cast<std::uint8_t>(rng());
        op.buffer = Net::System::MakeSharedBytes(std::move(call));
      } else if (kind < 19) {  // spawn
        op.cmd = 102;
        op.name = "Prefabs/Enemy_" + std::to_string(rng() % 12);
        op.position = Net::Vector3(coord(rng), 0, coord(rng));
        op.rotation = Net::Quaternion(0, 0, 0, 1);
      } else {  // removal
        op.cmd = 103;
      }
      ops.push_back(std::move(op));
    }
    return OperationList(48213, std::move(ops));
  }();
  return frame;
}

Bytes BindingEncode(const OperationList& list) {
  return NetConvertFast2::SerializeObject(list)->ToArray(true);
}

Bytes MsgpackEncode(const OperationList& list) {
  // Presized as the binding codec's pooled segment is.
  msgpack::sbuffer buffer(65536);
  msgpack::pack(buffer, list);
  const auto* data = reinterpret_cast<const std::uint8_t*>(buffer.data());
  // Copied into a vector so that both encoders end with the same kind of result and both timings
  // include making it.
  return Bytes(data, data + buffer.size());
}

void Report(benchmark::State& state, std::size_t bytes) {
  // The rate counts operations, not frames: one iteration adds 500 items.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kOperations);
  state.counters["wire_bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_op"] = static_cast<double>(bytes) / kOperations;
}

void BindingEncodeFrame(benchmark::State& state) {
  const OperationList& frame = SceneFrame();
  std::size_t size = 0;
  for (auto _ : state) {
    Bytes bytes = BindingEncode(frame);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  Report(state, size);
}

void MsgpackEncodeFrame(benchmark::State& state) {
  const OperationList& frame = SceneFrame();
  std::size_t size = 0;
  for (auto _ : state) {
    Bytes bytes = MsgpackEncode(frame);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  Report(state, size);
}

void BindingDecodeFrame(benchmark::State& state) {
  // Encoded before the loop, so only decoding is timed.
  const auto bytes = Net::System::MakeSharedBytes(BindingEncode(SceneFrame()));
  Net::System::Segment segment(bytes);
  for (auto _ : state) {
    // One segment serves all iterations. Without the rewind the second decode would start where
    // the first one stopped.
    segment.Position = 0;
    OperationList list = NetConvertFast2::DeserializeObject<OperationList>(segment, false);
    benchmark::DoNotOptimize(list.operations->data());
  }
  Report(state, bytes->size());
}

void MsgpackDecodeFrame(benchmark::State& state) {
  const Bytes bytes = MsgpackEncode(SceneFrame());
  for (auto _ : state) {
    // The parse into msgpack objects and the conversion to an OperationList are both timed, since
    // the binding decoder also ends with an OperationList.
    msgpack::object_handle handle =
        msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    OperationList list = handle.get().as<OperationList>();
    benchmark::DoNotOptimize(list.operations->data());
  }
  Report(state, bytes.size());
}

BENCHMARK(BindingEncodeFrame)->Name("Binding/Encode");
BENCHMARK(MsgpackEncodeFrame)->Name("Msgpack/Encode");
BENCHMARK(BindingDecodeFrame)->Name("Binding/Decode");
BENCHMARK(MsgpackDecodeFrame)->Name("Msgpack/Decode");

}  // namespace

int main(int argc, char** argv) {
  // Both codecs must give back the frame they were given.
  const OperationList& frame = SceneFrame();
  Net::System::Segment segment(Net::System::MakeSharedBytes(BindingEncode(frame)));
  const auto binding = NetConvertFast2::DeserializeObject<OperationList>(segment, false);
  const Bytes packed = MsgpackEncode(frame);
  // The temporary handle is gone after this statement. The result stays valid because the
  // conversion copies texts and buffers out of it.
  const auto unpacked = msgpack::unpack(reinterpret_cast<const char*>(packed.data()), packed.size())
                            .get()
                            .as<OperationList>();
  // Operations are not compared field by field. What the binding codec decoded must give the
  // original msgpack bytes, and what msgpack decoded must give the original binding bytes, so a
  // field lost by one codec shows up in the other's output. The counts are tested first, and a
  // wrong count skips the re-encoding.
  if (binding.operations->size() != kOperations || unpacked.operations->size() != kOperations ||
      MsgpackEncode(binding) != packed || BindingEncode(unpacked) != BindingEncode(frame)) {
    std::fprintf(stderr, "the codecs disagree about the frame\n");
    return 1;
  }
  // A ratio below 1 means that the binding codec wrote fewer bytes than msgpack.
  std::printf("wire bytes for %d operations: binding %zu, msgpack %zu (%.2fx)\n", kOperations,
              segment.Buffer->size(), packed.size(),
              static_cast<double>(segment.Buffer->size()) / static_cast<double>(packed.size()));
  return bench::RunWithRatios(argc, argv, {{"Binding", "Msgpack", true}});
}
