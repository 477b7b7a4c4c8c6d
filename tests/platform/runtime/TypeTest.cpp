/*
 * Exercises the runtime type descriptions: what TypeOf yields for built-in, container and
 * described C++ types, and how fields, properties and methods are reached through boxed values.
 * Sample types are declared first and then described, through NET_TYPE or, for the template,
 * through a TypeDescriber specialisation. The tests read those descriptions back from Type and
 * TypeRegistry. Describing one type can pull in others, in one case in a circle. Types are
 * compared by pointer, since a lookup by name, by type_info or by TypeOf has to end at the same
 * Type object.
 */
#include "platform/runtime/Type.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeRegistry.h"

namespace TypeTestTypes {

// The values leave gaps, so a test can tell a named value (3 is B) from an unnamed one (9).
enum class Small : std::uint8_t { A = 1, B = 3 };
// Described without enumerators; it is there to show that the type code follows a 64-bit
// underlying integer.
enum class Wide : std::int64_t { Far = -2 };

struct Point {
  float x = 0;
  float y = 0;
};

struct Outer {
  struct Inner {
    int v = 0;
  };
};

class Unit {
 public:
  virtual ~Unit() = default;
  int id = 0;
};

class Hero : public Unit {
 public:
  int hp = 0;
  std::string name;
  // Points back to the class itself, so describing Hero asks for the type of Hero while that
  // description is still being built.
  std::shared_ptr<Hero> friendHero;
  int GetLevel() const { return level_; }
  void SetLevel(int v) { level_ = v; }
  int Add(int a, int b) { return a + b + hp; }
  static std::string Greet(std::string who) { return "hi " + who; }

 private:
  // Lets the description below take the address of the private secret_, which would not compile
  // otherwise.
  NET_TYPE_FRIEND(TypeTestTypes::Hero);
  int level_ = 1;
  int secret_ = 7;
};

// A base whose description needs its derived type.
class Node {
 public:
  virtual ~Node() = default;
  // The inline "class Leaf" declares Leaf in the enclosing namespace. It is still incomplete here,
  // which a vector of shared_ptr allows.
  std::vector<std::shared_ptr<class Leaf>> children;
};
class Leaf : public Node {
 public:
  int weight = 0;
};

// A two-argument map of a higher layer, described through the trait.
template <typename K, typename V>
struct Dictionary {
  std::map<K, V> items;
};

}  // namespace TypeTestTypes

NET_TYPE(TypeTestTypes::Small, "Game.Small") {
  b.Enumerator("A", TypeTestTypes::Small::A).Enumerator("B", TypeTestTypes::Small::B);
}
NET_TYPE(TypeTestTypes::Wide, "Game.Wide") {}
NET_TYPE(TypeTestTypes::Point, "Game.Point") {
  b.Field("x", &TypeTestTypes::Point::x).Field("y", &TypeTestTypes::Point::y);
}
NET_TYPE(TypeTestTypes::Outer, "Game.Outer") {}
NET_TYPE(TypeTestTypes::Outer::Inner, "Game.Outer+Inner") {
  b.Field("v", &TypeTestTypes::Outer::Inner::v);
}
NET_TYPE(TypeTestTypes::Unit, "Game.Unit") { b.Field("id", &TypeTestTypes::Unit::id); }
// Mark and NonPublic apply to the entry added just before them, so their place in the chain
// matters: "NonSerialized" belongs to secret and "Rpc" to Add. The order of the calls is also the
// order in which the members are listed. Double is given a getter only, which makes it read-only.
NET_TYPE(TypeTestTypes::Hero, "Game.Hero") {
  using H = TypeTestTypes::Hero;
  b.Base<TypeTestTypes::Unit>()
      .Field("hp", &H::hp)
      .Field("name", &H::name)
      .Field("friendHero", &H::friendHero)
      .Field("secret", &H::secret_)
      .Mark("NonSerialized")
      .NonPublic()
      .Property("Level", &H::GetLevel, &H::SetLevel)
      .Property("Double", [](const H& h) { return h.hp * 2; })
      .Method("Add", &H::Add)
      .Mark("Rpc", {Net::Rt::Object(5)}, {{"hash", Net::Rt::Object(std::uint16_t{9})}})
      .Method("Greet", &H::Greet);
}

// Describing children needs the type of Leaf, whose own description names Node as its base. The
// two descriptions therefore depend on each other.
NET_TYPE(TypeTestTypes::Node, "Game.Node") { b.Field("children", &TypeTestTypes::Node::children); }
NET_TYPE(TypeTestTypes::Leaf, "Game.Leaf") {
  b.Base<TypeTestTypes::Node>().Field("weight", &TypeTestTypes::Leaf::weight);
}

// A partial specialisation covers every K and V at once, which a NET_TYPE line for one concrete
// type does not.
template <typename K, typename V>
struct Net::Rt::TypeDescriber<TypeTestTypes::Dictionary<K, V>> {
  static void Describe(TypeBuilder<TypeTestTypes::Dictionary<K, V>>& b) {
    // The full name is put together from the definition's name and the arguments: string and int
    // give "...Dictionary`2[System.String,System.Int32]".
    b.Generic("System.Collections.Generic.Dictionary`2", {TypeOf<K>(), TypeOf<V>()}, TypeKind::Map);
  }
};

namespace {

using namespace Net::Rt;
using TypeTestTypes::Hero;

TEST(TypeTest, FullNamesInManagedForm) {
  struct Row {
    const Type* type;
    const char* fullName;
  };
  // A shared_ptr to a described class has the name of the class itself, and an array of such
  // pointers is "Game.Hero[]". Array suffixes nest: a vector of byte vectors is "System.Byte[][]".
  const Row rows[] = {
      {TypeOf<bool>(), "System.Boolean"},
      {TypeOf<char16_t>(), "System.Char"},
      {TypeOf<std::int8_t>(), "System.SByte"},
      {TypeOf<std::uint8_t>(), "System.Byte"},
      {TypeOf<std::int16_t>(), "System.Int16"},
      {TypeOf<std::uint16_t>(), "System.UInt16"},
      {TypeOf<std::int32_t>(), "System.Int32"},
      {TypeOf<std::uint32_t>(), "System.UInt32"},
      {TypeOf<std::int64_t>(), "System.Int64"},
      {TypeOf<std::uint64_t>(), "System.UInt64"},
      {TypeOf<float>(), "System.Single"},
      {TypeOf<double>(), "System.Double"},
      {TypeOf<Decimal>(), "System.Decimal"},
      {TypeOf<DateTime>(), "System.DateTime"},
      {TypeOf<TimeSpan>(), "System.TimeSpan"},
      {TypeOf<std::string>(), "System.String"},
      {TypeOf<Object>(), "System.Object"},
      {TypeOf<std::vector<int>>(), "System.Int32[]"},
      {TypeOf<std::vector<std::vector<std::uint8_t>>>(), "System.Byte[][]"},
      {TypeOf<List<int>>(), "System.Collections.Generic.List`1[System.Int32]"},
      {TypeOf<List<std::vector<int>>>(), "System.Collections.Generic.List`1[System.Int32[]]"},
      {TypeOf<TypeTestTypes::Dictionary<std::string, int>>(),
       "System.Collections.Generic.Dictionary`2[System.String,System.Int32]"},
      {TypeOf<TypeTestTypes::Outer::Inner>(), "Game.Outer+Inner"},
      {TypeOf<std::shared_ptr<Hero>>(), "Game.Hero"},
      {TypeOf<std::vector<std::shared_ptr<Hero>>>(), "Game.Hero[]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fullName);
    EXPECT_EQ(row.type->FullName(), row.fullName);
    // The name must lead back to the very same Type object, not to an equal copy.
    EXPECT_EQ(TypeRegistry::Find(row.fullName), row.type);
  }
}

TEST(TypeTest, CodesFollowTheManagedNumbering) {
  struct Row {
    const Type* type;
    int code;
  };
  // Code 1 is shared by the types that have no code of their own: arrays, lists, classes, Object,
  // and TimeSpan even though DateTime has 16.
  const Row rows[] = {
      {TypeOf<bool>(), 3},
      {TypeOf<char16_t>(), 4},
      {TypeOf<std::int8_t>(), 5},
      {TypeOf<std::uint8_t>(), 6},
      {TypeOf<std::int16_t>(), 7},
      {TypeOf<std::uint16_t>(), 8},
      {TypeOf<std::int32_t>(), 9},
      {TypeOf<std::uint32_t>(), 10},
      {TypeOf<std::int64_t>(), 11},
      {TypeOf<std::uint64_t>(), 12},
      {TypeOf<float>(), 13},
      {TypeOf<double>(), 14},
      {TypeOf<Decimal>(), 15},
      {TypeOf<DateTime>(), 16},
      {TypeOf<std::string>(), 18},
      {TypeOf<TimeSpan>(), 1},
      {TypeOf<std::vector<int>>(), 1},
      {TypeOf<List<int>>(), 1},
      {TypeOf<Hero>(), 1},
      {TypeOf<Object>(), 1},
      // An enumeration takes its underlying integer's code.
      {TypeOf<TypeTestTypes::Small>(), 6},
      {TypeOf<TypeTestTypes::Wide>(), 11},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type->FullName());
    EXPECT_EQ(static_cast<int>(row.type->Code()), row.code);
    // Primitive is wider here than in .NET: it holds for each row with a code other than 1, so
    // String, Decimal, DateTime and the enumerations count too.
    EXPECT_EQ(row.type->IsPrimitive(), row.code != 1);
  }
  EXPECT_EQ(TypeCodeName(TypeCode::Int32), "Int32");
}

TEST(TypeTest, ShapeOfArraysGenericsEnumsAndNestedTypes) {
  const Type* list = TypeOf<List<int>>();
  EXPECT_EQ(list->Kind(), TypeKind::List);
  ASSERT_EQ(list->GenericArguments().size(), 1u);
  EXPECT_EQ(list->GenericArguments()[0], TypeOf<int>());
  EXPECT_EQ(list->GenericTypeDefinition()->FullName(), "System.Collections.Generic.List`1");
  EXPECT_EQ(list->Name(), "List`1");
  EXPECT_EQ(list->Namespace(), "System.Collections.Generic");
  // Looking up the definition with the same arguments has to find the existing List<int> type
  // rather than build a second one.
  EXPECT_EQ(TypeRegistry::FindGeneric(list->GenericTypeDefinition(),
                                      std::vector<const Type*>{TypeOf<int>()}),
            list);

  const Type* array = TypeOf<std::vector<float>>();
  EXPECT_TRUE(array->IsArray());
  EXPECT_EQ(array->ElementType(), TypeOf<float>());
  EXPECT_EQ(array->Name(), "Single[]");
  ASSERT_NE(array->Collection(), nullptr);
  EXPECT_TRUE(array->Collection()->Indexable);

  const Type* small = TypeOf<TypeTestTypes::Small>();
  EXPECT_TRUE(small->IsEnum());
  EXPECT_EQ(small->UnderlyingType(), TypeOf<std::uint8_t>());
  // Enumerations cross to and from 64-bit integers by value: 3 becomes B and B becomes 3. As text
  // a named value gives its name, while 9, which has no enumerator, gives its digits.
  EXPECT_EQ(small->EnumFromInt64(3).As<TypeTestTypes::Small>(), TypeTestTypes::Small::B);
  EXPECT_EQ(small->EnumToInt64(Object(TypeTestTypes::Small::B)), 3);
  EXPECT_EQ(Object(TypeTestTypes::Small::B).ToString(), "B");
  EXPECT_EQ(Object(static_cast<TypeTestTypes::Small>(9)).ToString(), "9");

  const Type* inner = TypeOf<TypeTestTypes::Outer::Inner>();
  EXPECT_TRUE(inner->IsNested());
  EXPECT_EQ(inner->Name(), "Inner");
  // "Game.Outer+Inner" splits into the part after the plus as the name and the part before the dot
  // as the namespace; the outer type belongs to neither.
  EXPECT_EQ(inner->Namespace(), "Game");

  // Neither description states a kind, yet Hero comes out as a class and Point as a structure.
  EXPECT_EQ(TypeOf<Hero>()->Kind(), TypeKind::Class);
  EXPECT_EQ(TypeOf<TypeTestTypes::Point>()->Kind(), TypeKind::Struct);
  EXPECT_EQ(TypeOf<Hero>()->BaseType(), TypeOf<TypeTestTypes::Unit>());
  EXPECT_TRUE(TypeOf<Hero>()->IsSubclassOf(TypeOf<TypeTestTypes::Unit>()));
  // Object accepts int because a value is boxed on the way, as in .NET.
  EXPECT_TRUE(TypeOf<Object>()->IsAssignableFrom(TypeOf<int>()));
  // An unknown name gives null instead of throwing, so callers have to check the result.
  EXPECT_EQ(TypeRegistry::Find("Game.NoSuchType"), nullptr);
}

TEST(TypeTest, MembersInDeclarationOrderWithBoxedAccess) {
  const Type* hero = TypeOf<Hero>();
  std::vector<std::string> names;
  for (const Member& m : hero->Members()) names.push_back(m.Name());
  // The inherited id comes before Hero's own members. Fields and properties share one list in the
  // order of the description, and the methods Add and Greet are not part of it.
  EXPECT_EQ(names, (std::vector<std::string>{"id", "hp", "name", "friendHero", "secret", "Level",
                                             "Double"}));

  const Member* secret = hero->FindMember("secret");
  ASSERT_NE(secret, nullptr);
  EXPECT_FALSE(secret->IsPublic());
  EXPECT_TRUE(secret->HasMark("NonSerialized"));
  EXPECT_TRUE(hero->FindMember("Level")->IsProperty());
  EXPECT_FALSE(hero->FindMember("Double")->CanWrite());
  // The member's type is the class, not a separate type for the shared_ptr around it.
  EXPECT_EQ(hero->FindMember("friendHero")->MemberType(), hero);

  auto h = std::make_shared<Hero>();
  // The box holds the shared_ptr, so values set through it arrive in the object that h points to.
  Object boxed(h);
  hero->FindMember("hp")->SetValue(boxed, Object(40));
  hero->FindMember("id")->SetValue(boxed, Object(3));
  hero->FindMember("Level")->SetValue(boxed, Object(12));
  hero->FindMember("name")->SetValue(boxed, Object("阿狸"));
  EXPECT_EQ(h->hp, 40);
  EXPECT_EQ(h->id, 3);
  EXPECT_EQ(h->GetLevel(), 12);
  EXPECT_EQ(h->name, "阿狸");
  // The getter computes from the current state: hp was just set to 40, so Double reads 80.
  EXPECT_EQ(hero->FindMember("Double")->GetValue(boxed).As<int>(), 80);
  EXPECT_EQ(secret->GetValue(boxed).As<int>(), 7);
  // Three failures are kept apart: writing a member without a setter, storing a value of the wrong
  // type, and reading from a null target.
  EXPECT_THROW(hero->FindMember("Double")->SetValue(boxed, Object(1)), ArgumentException);
  EXPECT_THROW(hero->FindMember("hp")->SetValue(boxed, Object("x")), InvalidCastException);
  EXPECT_THROW(hero->FindMember("hp")->GetValue(Object()), NullReferenceException);

  // A structure's box is changed in place.
  Object point = TypeOf<TypeTestTypes::Point>()->CreateInstance();
  TypeOf<TypeTestTypes::Point>()->FindMember("y")->SetValue(point, Object(2.5f));
  EXPECT_EQ(point.As<TypeTestTypes::Point>().y, 2.5f);
}

TEST(TypeTest, ADerivedTypeNeededByItsBaseStillGetsTheBaseMembers) {
  const Type* leaf = TypeOf<TypeTestTypes::Leaf>();
  // One inherited member plus one of its own. If the circle between Node and Leaf were closed too
  // early, children would be missing from this list.
  ASSERT_EQ(leaf->Members().size(), 2u);
  EXPECT_EQ(leaf->Members()[0].Name(), "children");
  EXPECT_EQ(leaf->Members()[1].Name(), "weight");
  EXPECT_EQ(TypeOf<TypeTestTypes::Node>()->FindMember("children")->MemberType()->FullName(),
            "Game.Leaf[]");
}

TEST(TypeTest, MethodsWithMarksAndBoxedInvokers) {
  const Type* hero = TypeOf<Hero>();
  auto h = std::make_shared<Hero>();
  // Add includes hp in its sum, so the expected 103 is 1 + 2 + 100 and proves that the call ran on
  // this object.
  h->hp = 100;
  const Method* add = hero->FindMethod("Add");
  ASSERT_NE(add, nullptr);
  const Mark* rpc = add->FindMark("Rpc");
  ASSERT_NE(rpc, nullptr);
  // A mark keeps positional values, read by index, and named ones, read by key. The hash was boxed
  // as a 16-bit number and is unboxed as the same type.
  EXPECT_EQ(rpc->Value(0)->As<int>(), 5);
  EXPECT_EQ(rpc->Find("hash")->As<std::uint16_t>(), 9);
  EXPECT_EQ(add->Parameters(), (std::vector<const Type*>{TypeOf<int>(), TypeOf<int>()}));
  const Object args[] = {Object(1), Object(2)};
  EXPECT_EQ(add->Invoke(Object(h), args).As<int>(), 103);
  // One argument for two parameters is refused with an ArgumentException. A null target fails
  // differently, because Add is an instance method.
  EXPECT_THROW(add->Invoke(Object(h), std::span<const Object>(args, 1)), ArgumentException);
  EXPECT_THROW(add->Invoke(Object(), args), NullReferenceException);

  const Method* greet = hero->FindMethod("Greet");
  ASSERT_TRUE(greet->IsStatic());
  const Object who[] = {Object("ann")};
  // A static method needs no target, so the null object is fine here.
  EXPECT_EQ(greet->Invoke(Object(), who).As<std::string>(), "hi ann");
}

TEST(TypeTest, FactoriesMakeDefaultInstances) {
  EXPECT_EQ(TypeOf<int>()->CreateInstance().As<int>(), 0);
  EXPECT_EQ(TypeOf<std::string>()->CreateInstance().As<std::string>(), "");
  Object hero = TypeOf<Hero>()->CreateInstance();
  ASSERT_TRUE(hero.Is<Hero>());
  // A class instance comes boxed in a shared_ptr, with the member initialisers applied: level_
  // starts at 1.
  EXPECT_EQ(hero.As<std::shared_ptr<Hero>>()->GetLevel(), 1);
  EXPECT_THROW(TypeOf<Object>()->CreateInstance(), NotSupportedException);
}

TEST(TypeTest, RegistryKeepsRegistrationOrder) {
  const std::vector<const Type*> all = TypeRegistry::All();
  // Gives the position in registration order. A type that is not registered gives all.size(),
  // which is less than no position, so the checks below fail if their left-hand type is missing.
  auto at = [&](const Type* t) { return std::find(all.begin(), all.end(), t) - all.begin(); };
  // A described type registers after the types its description needed.
  EXPECT_LT(at(TypeOf<TypeTestTypes::Unit>()), at(TypeOf<Hero>()));
  EXPECT_LT(at(TypeOf<int>()), at(TypeOf<std::vector<int>>()));
  // The type_info lookup takes Hero itself, not the shared_ptr that holds it.
  EXPECT_EQ(TypeRegistry::Find(typeid(Hero)), TypeOf<Hero>());
  // A type described with NET_TYPE resolves by name before any TypeOf of it.
  const Type* outer = TypeRegistry::Find("Game.Outer");
  ASSERT_NE(outer, nullptr);
  // Up to here the test has used only the name, so the lookup alone had to produce the described
  // type.
  EXPECT_EQ(outer->CppType(), &typeid(TypeTestTypes::Outer));
}

}  // namespace
