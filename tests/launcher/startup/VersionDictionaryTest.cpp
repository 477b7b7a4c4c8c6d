#include "launcher/VersionDictionary.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/Exceptions.h"

namespace {

using Main::AssetBundleInfoEntity;
using Main::VersionDictionary;

std::shared_ptr<AssetBundleInfoEntity> Entry(const std::string& name, const std::string& md5) {
  auto e = std::make_shared<AssetBundleInfoEntity>();
  e->AssetBundleName = name;
  e->MD5 = md5;
  return e;
}

std::vector<std::string> Names(const VersionDictionary& d) {
  std::vector<std::string> out;
  for (const auto& [name, entry] : d.Items()) out.push_back(name + ":" + entry->MD5);
  return out;
}

TEST(VersionDictionaryTest, ReplacingANameKeepsItsPlace) {
  VersionDictionary d;
  d.Set("a", Entry("a", "1"));
  d.Set("b", Entry("b", "2"));
  d.Set("c", Entry("c", "3"));
  d.Set("a", Entry("a", "4"));
  EXPECT_EQ(Names(d), (std::vector<std::string>{"a:4", "b:2", "c:3"}));
  EXPECT_EQ(d.Count(), 3u);
  EXPECT_EQ(d.Find("a")->MD5, "4");
  EXPECT_EQ(d.Find("A"), nullptr);
  EXPECT_FALSE(d.Contains("d"));
  EXPECT_THROW(d.Set("d", nullptr), Net::Rt::ArgumentNullException);
}

TEST(VersionDictionaryTest, EntriesAreSharedNotCopied) {
  VersionDictionary server, local;
  auto e = Entry("pkg", "ABC");
  server.Set("pkg", e);
  local.Set("pkg", server.Find("pkg"));
  e->MD5 = "DEF";
  EXPECT_EQ(local.Find("pkg")->MD5, "DEF");
}

}  // namespace
