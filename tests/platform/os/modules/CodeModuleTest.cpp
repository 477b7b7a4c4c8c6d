#include "platform/os/CodeModule.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/Exceptions.h"

namespace {

using Net::Os::CodeModule;

struct CounterHost {
  int refuseWith = 0;
  int calls = 0;
};

std::vector<std::uint8_t> ReadImage(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename Fn>
Fn SymbolAs(const CodeModule& module, const char* name) {
  void* p = module.Symbol(name);
  EXPECT_NE(p, nullptr) << name;
  Fn fn = nullptr;
  std::memcpy(&fn, &p, sizeof(fn));
  return fn;
}

TEST(CodeModuleTest, LoadsImageAndRunsEntryWithHost) {
  const auto image = ReadImage(NET_TEST_COUNTER_MODULE);
  CounterHost host;
  auto module = CodeModule::LoadFromBytes("Counter.dll", image, &host);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->Name(), "Counter.dll");
  EXPECT_EQ(host.calls, 1);
  EXPECT_EQ(SymbolAs<void* (*)()>(*module, "CounterHostSeen")(), &host);
  EXPECT_EQ(SymbolAs<int (*)()>(*module, "CounterStarts")(), 1);
  EXPECT_EQ(module->Symbol("NoSuchSymbol"), nullptr);
}

TEST(CodeModuleTest, SameImageTwiceGivesTwoIndependentModules) {
  const auto image = ReadImage(NET_TEST_COUNTER_MODULE);
  CounterHost a, b;
  auto first = CodeModule::LoadFromBytes("Counter.dll", image, &a);
  auto second = CodeModule::LoadFromBytes("Counter.dll", image, &b);
  // Each copy has its own state: the loader did not hand back the first.
  EXPECT_EQ(SymbolAs<void* (*)()>(*first, "CounterHostSeen")(), &a);
  EXPECT_EQ(SymbolAs<void* (*)()>(*second, "CounterHostSeen")(), &b);
  EXPECT_EQ(SymbolAs<int (*)()>(*second, "CounterStarts")(), 1);
}

TEST(CodeModuleTest, ReloadAfterUnloadMapsTheNewImage) {
  const auto image = ReadImage(NET_TEST_COUNTER_MODULE);
  // Descriptor numbers are reused after each load; every load must still
  // run its own entry with its own host.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    CounterHost host;
    auto module = CodeModule::LoadFromBytes("Counter.dll", image, &host);
    EXPECT_EQ(host.calls, 1);
    EXPECT_EQ(SymbolAs<void* (*)()>(*module, "CounterHostSeen")(), &host);
  }
}

TEST(CodeModuleTest, KeptModuleDoesNotShadowLaterLoads) {
  const auto image = ReadImage(NET_TEST_COUNTER_MODULE);
  CounterHost keptHost;
  auto kept = CodeModule::LoadFromBytes("Kept.dll", image, &keptHost);
  std::vector<std::unique_ptr<CodeModule>> more;
  std::vector<CounterHost> hosts(4);
  for (auto& h : hosts) more.push_back(CodeModule::LoadFromBytes("More.dll", image, &h));
  for (std::size_t i = 0; i < hosts.size(); ++i)
    EXPECT_EQ(SymbolAs<void* (*)()>(*more[i], "CounterHostSeen")(), &hosts[i]);
  EXPECT_EQ(SymbolAs<void* (*)()>(*kept, "CounterHostSeen")(), &keptHost);
}

TEST(CodeModuleTest, RefusingOrMissingEntryLoadsNothing) {
  const auto counter = ReadImage(NET_TEST_COUNTER_MODULE);
  CounterHost refusing;
  refusing.refuseWith = 7;
  EXPECT_THROW(CodeModule::LoadFromBytes("Refuse.dll", counter, &refusing),
               Net::Rt::InvalidOperationException);
  EXPECT_EQ(refusing.calls, 1);
  EXPECT_THROW(
      CodeModule::LoadFromBytes("NoEntry.dll", ReadImage(NET_TEST_NOENTRY_MODULE), nullptr),
      Net::Rt::InvalidOperationException);
  EXPECT_THROW(CodeModule::LoadFromBytes("Empty.dll", {}, nullptr), Net::Rt::ArgumentException);
}

TEST(CodeModuleTest, MalformedImagesAreRejectedBeforeMapping) {
  const auto good = ReadImage(NET_TEST_COUNTER_MODULE);
  ASSERT_GT(good.size(), 256u);
  auto cut = [&](std::size_t n) {
    return std::vector<std::uint8_t>(good.begin(), good.begin() + n);
  };
  auto patched = [&](std::size_t at, std::uint8_t value) {
    auto copy = good;
    copy[at] = value;
    return copy;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> image;
  };
  const Case cases[] = {
      {"not an image at all", std::vector<std::uint8_t>(4096, 0x5a)},
      {"header cut short", cut(40)},
      {"header only", cut(64)},
      // The loader itself would map these and die of SIGBUS on first touch.
      {"a third of the image", cut(good.size() / 3)},
      {"32-bit class", patched(4, 1)},
      {"big-endian data", patched(5, 2)},
      {"other machine", patched(18, 0x28)},
      {"program headers far past the end", patched(0x27, 0x7f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CounterHost host;
    EXPECT_THROW(CodeModule::LoadFromBytes("Bad.dll", c.image, &host), Net::Rt::IOException);
    EXPECT_EQ(host.calls, 0);
  }
}

TEST(CodeModuleTest, MetadataForBuiltInModulesIsANoOp) {
  const std::vector<std::uint8_t> bytes{1, 2, 3};
  EXPECT_FALSE(CodeModule::LoadMetadataForBuiltInModule("Tarnwick.dll", bytes,
                                                        CodeModule::MetadataMode::SuperSet));
}

}  // namespace
