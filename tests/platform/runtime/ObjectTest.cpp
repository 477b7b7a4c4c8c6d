/*
 * Checks Object, a box that holds a value or a class instance together with its run-time type. The
 * types below are described with NET_TYPE, and those descriptions drive the names, member access,
 * equality and text form seen in the tests. Values are copied into the box, while class instances
 * are shared through their pointer. The last tests reach a list through its type's collection
 * descriptor and check the bounds of List itself.
 */
#include "platform/runtime/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"

namespace ObjectTestTypes {

// The underlying type matters: a boxed Color unboxes as a 32-bit integer and the other way round,
// but not as a 64-bit one.
enum class Color : std::int32_t { Red = 0, Green = 1 };

struct Pair {
  int a = 0;
  std::string b;
};

// The virtual destructor makes the class polymorphic, so the real type of an instance can be found
// through a pointer to the base.
class Base {
 public:
  virtual ~Base() = default;
  int id = 0;
};

class Derived : public Base {
 public:
  int extra = 0;
};

class Other {
 public:
  virtual ~Other() = default;
};

// A loose == beside an exact Equals and hash, as the math types have.
struct Approx {
  float v = 0;
  // Values 1.0 and 1.05 differ by 0.05 and are equal here, but not by Equals below, so a test can
  // tell which of the two Object uses.
  friend bool operator==(const Approx& a, const Approx& b) { return std::fabs(a.v - b.v) < 0.1f; }
  bool Equals(const Approx& o) const { return v == o.v; }
  // Built from the same field that Equals compares, so equal values give equal hashes; 1.5 gives
  // 1500.
  std::int32_t GetHashCode() const { return static_cast<std::int32_t>(v * 1000); }
};

}  // namespace ObjectTestTypes

// The second argument is the name that Type reports, and the body fills in the description through
// b. Enumerator names give the text form, so Green prints as Green and not as 1.
NET_TYPE(ObjectTestTypes::Color, "Game.Color") {
  b.Enumerator("Red", ObjectTestTypes::Color::Red)
      .Enumerator("Green", ObjectTestTypes::Color::Green);
}
NET_TYPE(ObjectTestTypes::Pair, "Game.Pair") {
  b.Field("a", &ObjectTestTypes::Pair::a).Field("b", &ObjectTestTypes::Pair::b);
}
NET_TYPE(ObjectTestTypes::Base, "Game.Base") { b.Field("id", &ObjectTestTypes::Base::id); }
NET_TYPE(ObjectTestTypes::Derived, "Game.Derived") {
  // Naming the base is what lets the id field be found, and set, through the description of
  // Derived.
  b.Base<ObjectTestTypes::Base>().Field("extra", &ObjectTestTypes::Derived::extra);
}
NET_TYPE(ObjectTestTypes::Other, "Game.Other") {}
NET_TYPE(ObjectTestTypes::Approx, "Game.Approx") { b.Field("v", &ObjectTestTypes::Approx::v); }

namespace {

using namespace Net::Rt;
using namespace ObjectTestTypes;

TEST(ObjectTest, ValuesAreCopiedInAndKeepTheirType) {
  int v = 5;
  Object o = v;
  // The box must still hold 5 after this, which shows that it took a copy.
  v = 6;
  EXPECT_EQ(o.Type(), TypeOf<int>());
  EXPECT_EQ(o.As<int>(), 5);
  EXPECT_TRUE(o.Is<int>());
  EXPECT_FALSE(o.Is<std::int64_t>());
  EXPECT_EQ(Object("abc").Type()->FullName(), "System.String");
  EXPECT_TRUE(Object().IsNull());
  EXPECT_EQ(Object().Type(), nullptr);
}

TEST(ObjectTest, ClassInstancesKeepTheirRunTimeType) {
  auto d = std::make_shared<Derived>();
  d->id = 4;
  // The static type is now Base, so the box has to ask the instance itself to report Derived.
  std::shared_ptr<Base> asBase = d;
  Object o(asBase);
  EXPECT_EQ(o.Type(), TypeOf<Derived>());
  EXPECT_TRUE(o.Is<Base>());
  EXPECT_TRUE(o.Is<std::shared_ptr<Derived>>());
  EXPECT_EQ(o.As<std::shared_ptr<Derived>>(), d);
  EXPECT_EQ(o.As<std::shared_ptr<Base>>()->id, 4);
  // The member of the base is reached through the derived box.
  TypeOf<Derived>()->FindMember("id")->SetValue(o, Object(9));
  // The write went to the shared instance and not to a copy, so it shows through d.
  EXPECT_EQ(d->id, 9);
  // An empty pointer has no instance to ask for a type and becomes a plain null.
  EXPECT_EQ(Object(std::shared_ptr<Base>()).IsNull(), true);
}

TEST(ObjectTest, AsFailsWithTheManagedKinds) {
  auto base = std::make_shared<Base>();
  // A wrong type and a null fail in different ways, and the flag says which exception the row
  // expects.
  struct Case {
    const char* what;
    std::function<void()> run;
    bool nullReference;  // else invalid cast
  };
  // Unboxing never converts: even an int to a 64-bit integer or a float to a double is refused,
  // although C++ would widen both silently.
  const Case cases[] = {
      {"int as int64", [] { Object(1).As<std::int64_t>(); }, false},
      {"int as string", [] { Object(1).As<std::string>(); }, false},
      {"string as int", [] { Object("1").As<int>(); }, false},
      {"float as double", [] { Object(1.0f).As<double>(); }, false},
      {"base as derived", [&] { Object(base).As<std::shared_ptr<Derived>>(); }, false},
      {"unrelated class", [&] { Object(base).As<std::shared_ptr<Other>>(); }, false},
      {"value as class", [] { Object(1).As<std::shared_ptr<Base>>(); }, false},
      {"null as int", [] { Object().As<int>(); }, true},
      {"null as struct", [] { Object().As<Pair>(); }, true},
      {"null as enum", [] { Object().As<Color>(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.nullReference) {
      EXPECT_THROW(c.run(), NullReferenceException);
    } else {
      EXPECT_THROW(c.run(), InvalidCastException);
    }
  }
  try {
    Object(1).As<std::string>();
  } catch (const InvalidCastException& e) {
    // The message names the type in the box first and the requested one second.
    EXPECT_STREQ(e.what(), "Unable to cast object of type 'System.Int32' to type 'System.String'.");
  }
  // A null unboxes to a null reference, and to itself as Object.
  EXPECT_EQ(Object().As<std::shared_ptr<Base>>(), nullptr);
  EXPECT_TRUE(Object().As<Object>().IsNull());
}

TEST(ObjectTest, EnumerationsAndTheirIntegerUnboxAsEachOther) {
  EXPECT_EQ(Object(Color::Green).As<std::int32_t>(), 1);
  EXPECT_EQ(Object(std::int32_t{1}).As<Color>(), Color::Green);
  // Is stays strict about the type even though As lets the enumeration through as its integer.
  EXPECT_FALSE(Object(Color::Green).Is<std::int32_t>());
  EXPECT_THROW(Object(std::int64_t{1}).As<Color>(), InvalidCastException);
}

TEST(ObjectTest, EqualityFollowsTheManagedEquals) {
  // In C++ a NaN is unequal to itself, but two boxes holding it must count as equal.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto d = std::make_shared<Derived>();
  struct Case {
    const char* what;
    Object a, b;
    bool equal;
  };
  // Values compare by content, and structures member by member through their description, but
  // class instances compare by identity: two fresh Derived objects with the same fields differ. An
  // int 3 and a 64-bit 3 differ because the types do.
  const Case cases[] = {
      {"null and null", Object(), Object(), true},
      {"null and zero", Object(), Object(0), false},
      {"same int", Object(3), Object(3), true},
      {"int and int64", Object(3), Object(std::int64_t{3}), false},
      {"NaN equals itself", Object(nan), Object(nan), true},
      {"-0 and 0", Object(-0.0), Object(0.0), true},
      {"text", Object("a"), Object(std::string("a")), true},
      {"structure member-wise", Object(Pair{1, "x"}), Object(Pair{1, "x"}), true},
      {"structure differs", Object(Pair{1, "x"}), Object(Pair{1, "y"}), false},
      {"same instance", Object(d), Object(d), true},
      {"equal but other instance", Object(std::make_shared<Derived>()),
       Object(std::make_shared<Derived>()), false},
      {"decimal by value", Object(Decimal::Parse("1.0")), Object(Decimal::Parse("1.00")), true},
      {"arrays by elements", Object(std::vector<int>{1, 2}), Object(std::vector<int>{1, 2}), true},
      {"Equals, not a loose ==", Object(Approx{1.0f}), Object(Approx{1.05f}), false},
      {"Equals holds", Object(Approx{1.5f}), Object(Approx{1.5f}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.a.Equals(c.b), c.equal);
    // Equal boxes must share a hash code or hashed lookups would miss them. Here -0 and 0, or 1.0
    // and 1.00, are the telling pairs, as their stored forms differ. Unequal boxes may share one,
    // so that is not checked.
    if (c.equal) {
      EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode());
    }
  }
}

TEST(ObjectTest, TextFormByType) {
  struct Case {
    Object value;
    const char* text;
  };
  // Null gives an empty text. A class without its own text form gives its described name, and an
  // array gives its type name rather than its elements. The decimal keeps its trailing zero, and
  // 61 seconds come out as one minute and one second.
  const Case cases[] = {
      {Object(), ""},
      {Object(true), "True"},
      {Object(false), "False"},
      {Object(-12), "-12"},
      {Object(std::uint8_t{200}), "200"},
      {Object(0.1f), "0.1"},
      {Object(1.5), "1.5"},
      {Object(u'中'), "中"},
      {Object("文本"), "文本"},
      {Object(Color::Green), "Green"},
      {Object(Decimal::Parse("-1.50")), "-1.50"},
      {Object(DateTime::Create(2001, 1, 1)), "01/01/2001 00:00:00"},
      {Object(TimeSpan::FromSeconds(61)), "00:01:01"},
      {Object(std::make_shared<Derived>()), "Game.Derived"},
      {Object(std::vector<int>{1}), "System.Int32[]"},
      {Object(TypeOf<int>()), "System.Int32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value.ToString(), c.text);
  }
  // The nearest double to 2.345 lies slightly above it, so two decimals give 2.35.
  EXPECT_EQ(Object(2.345).ToString("F2"), "2.35");
  EXPECT_EQ(Format("[{0}]", Object(7)), "[7]");
}

TEST(ObjectTest, CollectionsThroughTheirDescriptor) {
  const Type* list = TypeOf<List<std::string>>();
  // Creates a list of two default elements, which is why the first stays an empty string in the
  // result below.
  Object made = list->Collection()->Create(2);
  ASSERT_TRUE(made.Is<List<std::string>>());
  // The descriptor works on the bare address of the list inside the box, so changes show in made,
  // which must outlive these calls.
  list->Collection()->Set(made.Address(), 1, Object("b"));
  list->Collection()->Add(made.Address(), Object("c"));
  EXPECT_EQ(made.As<List<std::string>>().ToArray(), (std::vector<std::string>{"", "b", "c"}));
  EXPECT_EQ(list->Collection()->Count(made.Address()), 3);
  // Three elements have indexes 0 to 2, so 3 is the first one refused.
  EXPECT_THROW(list->Collection()->Get(made.Address(), 3), ArgumentOutOfRangeException);
}

TEST(ListTest, IndexingPastCountFails) {
  List<int> l{1, 2, 3};
  l.RemoveAt(0);
  // Two elements are left, so index 2 equals the count and the insert appends.
  l.Insert(2, 9);
  EXPECT_EQ(l.ToArray(), (std::vector<int>{2, 3, 9}));
  EXPECT_EQ(l.IndexOf(9), 2);
  EXPECT_THROW(l[3], ArgumentOutOfRangeException);
  EXPECT_THROW(l[-1], ArgumentOutOfRangeException);
  // The count is 3 by now; inserting at 3 would append, and 4 would leave a gap.
  EXPECT_THROW(l.Insert(4, 0), ArgumentOutOfRangeException);
}

}  // namespace
