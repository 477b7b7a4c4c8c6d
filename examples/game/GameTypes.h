// The example game's described types: what the generator makes bindings
// for. Plain values; used on one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "containers/MyDictionary.h"
#include "core/math/Vector3.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/List.h"
#include "platform/runtime/TypeBuilder.h"

namespace Game {

// Declares a small set of game types and describes each to the runtime type system. The types hold
// the data, and the NET_TYPE blocks at the end pair each public field with a text name, through
// which it can be found without knowing the C++ type. Bag and Kinds build on Item and Rarity, so
// they cover nested values, containers, shared pointers and an enum. A member without an entry in
// its block is not part of the description.
enum class Rarity : std::int32_t { Common = 0, Rare = 1, Epic = 2 };

// A reference type: lists and maps hold it by value, a bag its favourite
// through a shared pointer.
class Item {
 public:
  std::int32_t id = 0;
  std::string name;
  float weight = 0;
  Net::Vector3 position;
  Net::Rt::List<std::int32_t> tags;
};

struct Bag {
  Net::Rt::List<Item> items;
  Net::System::MyDictionary<std::int32_t, Item> byId;
  // Null until set. It points to an Item of its own, so changing it does not change an entry in
  // items or byId.
  std::shared_ptr<Item> favourite;
  Rarity rarity = Rarity::Common;
  std::int32_t count = 0;
};

// Every member kind the generator binds, several with initialisers that are
// not zero.
struct Kinds {
  // A new Kinds is not all zeros: number starts at 100, ratio at 1.5 and scale at (1, 1, 1). A
  // reader that fills in a new object must therefore store zeros too; a skipped number of 0 would
  // come back as 100.
  bool flag = true;
  char16_t letter = u'a';
  std::int8_t tiny = 0;
  std::uint8_t byte = 0;
  std::int16_t shortNumber = 0;
  std::uint16_t unsignedShort = 0;
  std::int32_t number = 100;
  std::uint32_t unsignedNumber = 0;
  std::int64_t longNumber = 0;
  std::uint64_t unsignedLong = 0;
  float ratio = 1.5f;
  double precise = 0;
  Net::Rt::Decimal money;
  Net::Rt::DateTime when;
  std::string title = "none";
  Rarity rarity = Rarity::Rare;
  std::vector<std::uint8_t> blob;
  Net::Rt::List<std::string> names;
  std::vector<std::int32_t> numbers;
  Net::Vector3 scale{1, 1, 1};
  // May be null, which is a different state from a vector of zeros.
  std::shared_ptr<Net::Vector3> target;
  std::vector<Item> inventory;

  // A property: the accessor pair Name() / Name(value).
  std::int32_t Level() const { return level_; }
  void Level(std::int32_t value) { level_ = value; }

 private:
  // Private and without a Field entry; the description reaches it through the Level property.
  std::int32_t level_ = 1;
};

}  // namespace Game

// The header's name is given as text in all four descriptions, so renaming the header means
// changing each of them.
NET_TYPE(Game::Rarity, "Game.Rarity") { b.TypeMark("Include", {Net::Rt::Object("GameTypes.h")}); }

NET_TYPE(Game::Item, "Game.Item") {
  using Game::Item;
  // Of the types here, only Item is marked with Class().
  b.Class()
      .TypeMark("Include", {Net::Rt::Object("GameTypes.h")})
      .Field("id", &Item::id)
      .Field("name", &Item::name)
      .Field("weight", &Item::weight)
      .Field("position", &Item::position)
      .Field("tags", &Item::tags);
}

NET_TYPE(Game::Bag, "Game.Bag") {
  using Game::Bag;
  b.TypeMark("Include", {Net::Rt::Object("GameTypes.h")})
      .Field("items", &Bag::items)
      .Field("byId", &Bag::byId)
      .Field("favourite", &Bag::favourite)
      .Field("rarity", &Bag::rarity)
      .Field("count", &Bag::count);
}

NET_TYPE(Game::Kinds, "Game.Kinds") {
  using Game::Kinds;
  // The compiler checks the member pointers but not the texts, so a renamed member keeps its old
  // text name until that is changed as well. Level is overloaded, so two lambdas select the
  // reading and the writing form.
  b.TypeMark("Include", {Net::Rt::Object("GameTypes.h")})
      .Field("flag", &Kinds::flag)
      .Field("letter", &Kinds::letter)
      .Field("tiny", &Kinds::tiny)
      .Field("byte", &Kinds::byte)
      .Field("shortNumber", &Kinds::shortNumber)
      .Field("unsignedShort", &Kinds::unsignedShort)
      .Field("number", &Kinds::number)
      .Field("unsignedNumber", &Kinds::unsignedNumber)
      .Field("longNumber", &Kinds::longNumber)
      .Field("unsignedLong", &Kinds::unsignedLong)
      .Field("ratio", &Kinds::ratio)
      .Field("precise", &Kinds::precise)
      .Field("money", &Kinds::money)
      .Field("when", &Kinds::when)
      .Field("title", &Kinds::title)
      .Field("rarity", &Kinds::rarity)
      .Field("blob", &Kinds::blob)
      .Field("names", &Kinds::names)
      .Field("numbers", &Kinds::numbers)
      .Field("scale", &Kinds::scale)
      .Field("target", &Kinds::target)
      .Field("inventory", &Kinds::inventory)
      .Property(
          "Level", [](const Kinds& k) { return k.Level(); },
          [](Kinds& k, std::int32_t v) { k.Level(v); });
}
