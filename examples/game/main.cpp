// The example game: registers the generated provider and round-trips
// random values of its types through the registry, as a game's client and
// server would. Exit status 0 when every value came back exactly.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "GameTypes.h"
#include "bindings/BindingType.h"
#include "serialization/NetConvertFast2.h"

namespace {

using Net::Serialize::NetConvertFast2;

// Every draw advances the one engine, so the order of calls decides which value each field gets.
// Adding, removing or moving a draw changes all the values after it.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  // Zero about a third of the time: absent members matter as much.
  template <typename T>
  T Number() {
    // Division into thirds also skews bool: true needs a miss here (2 in 3) and a hit below (1 in
    // 2), so it comes up one time in three.
    if (Pick(3) == 0) return T{};
    if constexpr (std::is_floating_point_v<T>) {
      // The range is finite, so no NaN is drawn; a NaN would make Same report a mismatch even
      // after an exact round trip.
      return static_cast<T>(std::uniform_real_distribution<double>(-1e6, 1e6)(engine_));
    } else if constexpr (std::is_same_v<T, bool>) {
      return Pick(2) == 0;
    } else {
      // The engine gives 32 bits. Narrower types keep the low bits, int32 turns 0xFFFFFFFF into
      // -1, and the 64-bit types stay within 0 to 4294967295, so no negative int64 is drawn.
      return static_cast<T>(engine_());
    }
  }
  std::string Text() {
    std::string text;
    // The length is drawn once, 0 to 5, before any letter; one text in six is empty.
    for (int i = Pick(6); i > 0; --i) text += static_cast<char>('a' + Pick(26));
    return text;
  }
  // Gives 0 to n - 1. n must be at least 1, because the distribution requires its lower bound not
  // to exceed its upper one.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  // Braces evaluate from left to right, so x, y and z take their draws in that order.
  Net::Vector3 Vector() { return {Number<float>(), Number<float>(), Number<float>()}; }

 private:
  std::mt19937 engine_;
};

Game::Item MakeItem(Random& r) {
  Game::Item item;
  item.id = r.Number<std::int32_t>();
  item.name = r.Text();
  item.weight = r.Number<float>();
  item.position = r.Vector();
  for (int i = r.Pick(4); i > 0; --i) item.tags.Add(r.Number<std::int32_t>());
  return item;
}

// Exact comparison without a tolerance: a float that loses even its last bit on the way counts as
// a failure.
bool Same(const Net::Vector3& a, const Net::Vector3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool Same(const Game::Item& a, const Game::Item& b) {
  // The tag counts are compared before the loop, which indexes both lists by a's count.
  if (a.id != b.id || a.name != b.name || a.weight != b.weight || !Same(a.position, b.position) ||
      a.tags.Count() != b.tags.Count())
    return false;
  for (int i = 0; i < a.tags.Count(); ++i)
    if (a.tags[i] != b.tags[i]) return false;
  return true;
}

Game::Bag MakeBag(Random& r) {
  Game::Bag bag;
  for (int i = r.Pick(4); i > 0; --i) bag.items.Add(MakeItem(r));
  // Keys can repeat, as a third of the draws are forced to zero. The compiler chooses whether the
  // key or the item draws first; the check holds either way, since each bag is compared with its
  // own copy.
  for (int i = r.Pick(3); i > 0; --i) bag.byId.TryAdd(r.Number<std::int32_t>(), MakeItem(r));
  if (r.Pick(2) == 0) bag.favourite = std::make_shared<Game::Item>(MakeItem(r));
  bag.rarity = static_cast<Game::Rarity>(r.Pick(3));
  bag.count = r.Number<std::int32_t>();
  return bag;
}

bool Same(const Game::Bag& a, const Game::Bag& b) {
  // Favourites must be both null or both set; the last line relies on this when it dereferences
  // b's after testing a's alone.
  if (a.items.Count() != b.items.Count() || a.byId.Count() != b.byId.Count() ||
      (a.favourite == nullptr) != (b.favourite == nullptr) || a.rarity != b.rarity ||
      a.count != b.count)
    return false;
  for (int i = 0; i < a.items.Count(); ++i)
    if (!Same(a.items[i], b.items[i])) return false;
  // Entries are looked up by key, so the order of iteration may differ between the two maps. With
  // equal counts, finding each of a's keys in b is enough.
  for (const auto& [key, value] : a.byId) {
    Game::Item other;
    if (!b.byId.TryGetValue(key, other) || !Same(value, other)) return false;
  }
  return a.favourite == nullptr || Same(*a.favourite, *b.favourite);
}

Game::Kinds MakeKinds(Random& r) {
  Game::Kinds k;
  k.flag = r.Number<bool>();
  k.letter = r.Number<char16_t>();
  k.tiny = r.Number<std::int8_t>();
  k.byte = r.Number<std::uint8_t>();
  k.shortNumber = r.Number<std::int16_t>();
  k.unsignedShort = r.Number<std::uint16_t>();
  k.number = r.Number<std::int32_t>();
  k.unsignedNumber = r.Number<std::uint32_t>();
  k.longNumber = r.Number<std::int64_t>();
  k.unsignedLong = r.Number<std::uint64_t>();
  k.ratio = r.Number<float>();
  k.precise = r.Number<double>();
  k.money = Net::Rt::Decimal::FromInt64(r.Number<std::int32_t>());
  k.when = Net::Rt::DateTime::FromTicks(r.Number<std::uint32_t>());
  k.title = r.Text();
  k.rarity = static_cast<Game::Rarity>(r.Pick(3));
  for (int i = r.Pick(5); i > 0; --i) k.blob.push_back(r.Number<std::uint8_t>());
  for (int i = r.Pick(3); i > 0; --i) k.names.Add(r.Text());
  for (int i = r.Pick(4); i > 0; --i) k.numbers.push_back(r.Number<std::int32_t>());
  k.scale = r.Vector();
  if (r.Pick(2) == 0) k.target = std::make_shared<Net::Vector3>(r.Vector());
  for (int i = r.Pick(3); i > 0; --i) k.inventory.push_back(MakeItem(r));
  k.Level(r.Number<std::int32_t>());
  return k;
}

bool Same(const Game::Kinds& a, const Game::Kinds& b) {
  // Sizes and null states are settled here, before any element is touched; the steps below run on
  // only while same holds.
  bool same = a.flag == b.flag && a.letter == b.letter && a.tiny == b.tiny && a.byte == b.byte &&
              a.shortNumber == b.shortNumber && a.unsignedShort == b.unsignedShort &&
              a.number == b.number && a.unsignedNumber == b.unsignedNumber &&
              a.longNumber == b.longNumber && a.unsignedLong == b.unsignedLong &&
              a.ratio == b.ratio && a.precise == b.precise && a.money == b.money &&
              a.when.Ticks == b.when.Ticks && a.title == b.title && a.rarity == b.rarity &&
              a.blob == b.blob && a.names.Count() == b.names.Count() && a.numbers == b.numbers &&
              Same(a.scale, b.scale) && (a.target == nullptr) == (b.target == nullptr) &&
              a.inventory.size() == b.inventory.size() && a.Level() == b.Level();
  // Testing same first keeps the index inside b.names when the counts differ, and stops at the
  // first mismatch.
  for (int i = 0; same && i < a.names.Count(); ++i) same = a.names[i] == b.names[i];
  for (std::size_t i = 0; same && i < a.inventory.size(); ++i)
    same = Same(a.inventory[i], b.inventory[i]);
  return same && (a.target == nullptr || Same(*a.target, *b.target));
}

// Works for a type whose Same overload is declared above this template; Bag and Kinds are the two
// used.
template <typename T>
bool RoundTrips(const T& value) {
  const auto segment = NetConvertFast2::SerializeObject(value);
  // An empty segment is a failure in itself and is not decoded.
  if (segment->Count == 0) return false;
  return Same(NetConvertFast2::DeserializeObject<T>(*segment, true), value);
}

}  // namespace

int main() {
  // Once, before the registry's first use, in the same order on both ends.
  NetConvertFast2::AddProvider(std::make_shared<const Game::Bindings>());
  NetConvertFast2::Init();

  Random random(20261229);
  int failed = 0;
  constexpr int kValues = 10000;
  for (int i = 0; i < kValues; ++i) {
    if (!RoundTrips(MakeBag(random))) ++failed;
    if (!RoundTrips(MakeKinds(random))) ++failed;
  }
  // Defaults that are not zero survive being set to zero.
  Game::Kinds zeroed;
  // These fields are set explicitly because random values rarely make them all zero at once.
  zeroed.flag = false;
  zeroed.number = 0;
  zeroed.title.clear();
  zeroed.scale = Net::Vector3(0, 0, 0);
  zeroed.Level(0);
  if (!RoundTrips(zeroed)) ++failed;

  // Two values per pass plus the zeroed one: 2 * 10000 + 1 = 20001.
  std::printf("example game: %d of %d values did not round-trip\n", failed, 2 * kValues + 1);
  return failed == 0 ? 0 : 1;
}
