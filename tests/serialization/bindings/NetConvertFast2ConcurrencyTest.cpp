// The registry from several threads at once: round trips of batches keep
// their bytes while another thread rebuilds the table.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "network/share/OperationList.h"
#include "serialization/NetConvertFast2.h"

namespace {

using Net::Serialize::NetConvertFast2;

// Builds 20 operations whose commands run from 100 to 115 and whose index values depend on the
// seed. The name is set on one in three, so both filled and empty fields are written.
Net::Share::OperationList Batch(int seed) {
  std::vector<Net::Share::Operation> ops;
  for (int i = 0; i < 20; ++i) {
    Net::Share::Operation op(static_cast<std::uint8_t>(100 + i % 16), std::int32_t{seed * 100 + i});
    op.position = Net::Vector3(static_cast<float>(i), 0.5f, -2);
    op.name = i % 3 == 0 ? "Prefabs/Enemy" : "";
    ops.push_back(op);
  }
  return Net::Share::OperationList(static_cast<std::uint32_t>(seed), std::move(ops));
}

TEST(NetConvertFast2ConcurrencyTest, RoundTripsWhileTheTableIsRebuilt) {
  NetConvertFast2::TypeCount();  // the first initialisation, once
  std::atomic<bool> stop{false};
  std::atomic<int> mismatches{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    // w is captured by value because the loop changes it while the threads run.
    workers.emplace_back([&, w] {
      for (int round = 0; round < 200; ++round) {
        // With round below 200, the seeds of different workers do not overlap, so bytes mixed up
        // between threads would show.
        const auto batch = Batch(w * 1000 + round);
        auto segment = NetConvertFast2::SerializeObject(batch);
        // The bytes are copied before the next call pushes the segment to the pool, where another
        // thread may take it.
        const auto expected = segment->ToArray();
        const auto back =
            NetConvertFast2::DeserializeObject<Net::Share::OperationList>(*segment, true);
        auto again = NetConvertFast2::SerializeObject(back);
        // A failed serialisation gives an empty segment, and two empty results would compare
        // equal; the emptiness check catches that.
        if (again->ToArray(true) != expected || expected.empty()) ++mismatches;
        if (NetConvertFast2::TypeToIndex(Net::Rt::TypeOf<Net::Share::OperationList>()) != 93)
          ++mismatches;
      }
    });
  }
  std::thread rebuilder([&] {
    for (int i = 0; i < 20 && !stop; ++i) NetConvertFast2::Init();
  });
  // The workers finish first; only then is the rebuilder told to stop.
  for (auto& t : workers) t.join();
  stop = true;
  rebuilder.join();
  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_EQ(NetConvertFast2::TypeCount(), 96);
}

}  // namespace
