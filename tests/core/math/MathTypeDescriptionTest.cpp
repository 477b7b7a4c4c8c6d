/*
 * Checks the runtime descriptions of the math types: their full names, kinds, member order and
 * access, and what reading, writing and creating through them does to boxed values. The tests go
 * through TypeOf and FindMember and then compare with the typed value inside the box, so a
 * description that drifts from its C++ type shows up here. Order counts as well as content, since
 * the name lists are compared element by element.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/math/Color.h"
#include "core/math/Color32.h"
#include "core/math/Matrix4x4.h"
#include "core/math/Quaternion.h"
#include "core/math/Rect.h"
#include "platform/engine/Color32.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RectInt.h"
#include "platform/engine/RectOffset.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector2Int.h"
#include "platform/engine/Vector3Int.h"
#include "platform/engine/Vector4.h"
#include "platform/runtime/TypeBuilder.h"

namespace {

namespace Rt = Net::Rt;

// Keeps the order in which Members() yields the entries, so comparing the result also checks
// declaration order. With fieldsOnly set, properties are left out.
std::vector<std::string> MemberNames(const Rt::Type* t, bool fieldsOnly) {
  std::vector<std::string> names;
  for (const auto& m : t->Members())
    if (!fieldsOnly || m.IsField()) names.push_back(m.Name());
  return names;
}

using Names = std::vector<std::string>;

TEST(MathTypeDescriptionTest, NamesAndFieldsInDeclarationOrder) {
  struct Case {
    const Rt::Type* type;
    const char* name;
    Names fields;
  };
  // The two families differ in places: Net.Rect lists its m_ fields while VentorEngine.Rect lists
  // x, y, width and height, and the Net colours carry an extra hex field. The matrix fields run
  // down each column, so m10 follows m00.
  const Case cases[] = {
      {Rt::TypeOf<Net::Vector2>(), "Net.Vector2", {"x", "y"}},
      {Rt::TypeOf<Net::Vector3>(), "Net.Vector3", {"x", "y", "z"}},
      {Rt::TypeOf<Net::Vector4>(), "Net.Vector4", {"x", "y", "z", "w"}},
      {Rt::TypeOf<Net::Quaternion>(), "Net.Quaternion", {"x", "y", "z", "w"}},
      {Rt::TypeOf<Net::Rect>(), "Net.Rect", {"m_XMin", "m_YMin", "m_Width", "m_Height"}},
      {Rt::TypeOf<Net::Color>(), "Net.Color", {"r", "g", "b", "a", "hex"}},
      {Rt::TypeOf<Net::Color32>(), "Net.Color32", {"r", "g", "b", "a", "hex"}},
      {Rt::TypeOf<Net::Matrix4x4>(),
       "Net.Matrix4x4",
       {"m00", "m10", "m20", "m30", "m01", "m11", "m21", "m31", "m02", "m12", "m22", "m32", "m03",
        "m13", "m23", "m33"}},
      {Rt::TypeOf<VentorEngine::Vector2>(), "VentorEngine.Vector2", {"x", "y"}},
      {Rt::TypeOf<VentorEngine::Vector3>(), "VentorEngine.Vector3", {"x", "y", "z"}},
      {Rt::TypeOf<VentorEngine::Vector4>(), "VentorEngine.Vector4", {"x", "y", "z", "w"}},
      {Rt::TypeOf<VentorEngine::Quaternion>(), "VentorEngine.Quaternion", {"x", "y", "z", "w"}},
      {Rt::TypeOf<VentorEngine::Rect>(), "VentorEngine.Rect", {"x", "y", "width", "height"}},
      {Rt::TypeOf<VentorEngine::Color>(), "VentorEngine.Color", {"r", "g", "b", "a"}},
      {Rt::TypeOf<VentorEngine::Color32>(), "VentorEngine.Color32", {"r", "g", "b", "a"}},
      {Rt::TypeOf<VentorEngine::Vector2Int>(), "VentorEngine.Vector2Int", {"x", "y"}},
      {Rt::TypeOf<VentorEngine::Vector3Int>(), "VentorEngine.Vector3Int", {"x", "y", "z"}},
      {Rt::TypeOf<VentorEngine::RectInt>(), "VentorEngine.RectInt", {"x", "y", "width", "height"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.type->FullName(), c.name);
    EXPECT_EQ(c.type->Kind(), Rt::TypeKind::Struct);
    // Being a struct does not give a type a code of its own; these all report the general Object
    // code.
    EXPECT_EQ(c.type->Code(), Rt::TypeCode::Object);
    EXPECT_EQ(MemberNames(c.type, true), c.fields);
  }
  EXPECT_EQ(Rt::TypeOf<Net::Color32>()->FindMember("r")->MemberType()->FullName(), "System.Byte");
  // The rectangle offset is a reference object with four integer fields.
  const Rt::Type* offset = Rt::TypeOf<VentorEngine::RectOffset>();
  EXPECT_EQ(offset->FullName(), "VentorEngine.RectOffset");
  EXPECT_TRUE(offset->IsClass());
  EXPECT_EQ(MemberNames(offset, true), (Names{"left", "right", "top", "bottom"}));
  // A class instance is boxed as a shared_ptr, so copies of the box refer to one object, unlike
  // the structs above, which are boxed by value.
  EXPECT_TRUE(offset->CreateInstance().Is<std::shared_ptr<VentorEngine::RectOffset>>());
  EXPECT_EQ(Rt::TypeOf<Net::Color>()->FindMember("hex")->MemberType()->FullName(), "System.String");
}

TEST(MathTypeDescriptionTest, RectFieldsArePrivateAndPropertiesReachThem) {
  const Rt::Type* t = Rt::TypeOf<Net::Rect>();
  // FindMember returns non-public members too, so callers have to test IsPublic themselves.
  EXPECT_FALSE(t->FindMember("m_Width")->IsPublic());
  const Rt::Member* width = t->FindMember("width");
  ASSERT_NE(width, nullptr);
  EXPECT_TRUE(width->IsProperty());
  EXPECT_TRUE(width->CanWrite());
  Rt::Object boxed = Net::Rect(1, 2, 3, 4);
  // SetValue changes the value inside the box, not a copy of it. The new width is therefore
  // visible both through the typed value and through the private field, and the next step builds
  // on it.
  width->SetValue(boxed, Rt::Object(9.0f));
  EXPECT_EQ(boxed.As<Net::Rect>().width(), 9);
  EXPECT_EQ(t->FindMember("m_Width")->GetValue(boxed).As<float>(), 9);
  // Setting the centre moves the rectangle and keeps its size: with the width now 9, x becomes 0 -
  // 9 / 2 = -4.5.
  t->FindMember("center")->SetValue(boxed, Rt::Object(Net::Vector2(0, 0)));
  EXPECT_EQ(boxed.As<Net::Rect>().x(), -4.5f);
  // Fields come first, then the properties in the order they were described. Adding, removing or
  // moving a member of the description means changing this list.
  const Names expected{"m_XMin",   "m_YMin", "m_Width", "m_Height", "x",     "y",
                       "position", "center", "min",     "max",      "width", "height",
                       "size",     "xMin",   "yMin",    "xMax",     "yMax"};
  EXPECT_EQ(MemberNames(t, false), expected);
}

TEST(MathTypeDescriptionTest, QuaternionEulerAnglesIsAReadWriteProperty) {
  const Rt::Member* e = Rt::TypeOf<Net::Quaternion>()->FindMember("eulerAngles");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->IsProperty());
  Rt::Object boxed = Net::Quaternion::identity;
  // The property takes degrees: 90 about y stores y = sin(45 degrees) = 0.7071, and reading it
  // back converts to degrees again.
  e->SetValue(boxed, Rt::Object(Net::Vector3(0, 90, 0)));
  EXPECT_NEAR(boxed.As<Net::Quaternion>().y, 0.70710677f, 1e-6);
  EXPECT_NEAR(e->GetValue(boxed).As<Net::Vector3>().y, 90, 1e-4);
}

TEST(MathTypeDescriptionTest, BoxedValuesFormatAndCreateAsDefaults) {
  EXPECT_EQ(Rt::Object(Net::Vector3(1, 2, 3)).ToString(), "(1.0, 2.0, 3.0)");
  // An instance made through the description has all components zero, like a default-constructed
  // quaternion; it is not the identity rotation.
  const Rt::Object made = Rt::TypeOf<Net::Quaternion>()->CreateInstance();
  EXPECT_TRUE(made.As<Net::Quaternion>() == Net::Quaternion::zero);
}

}  // namespace
