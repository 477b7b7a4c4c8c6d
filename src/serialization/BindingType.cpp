/*
 * Builds a fixed table that pairs served types with the factories of their bindings. The
 * constructor runs one macro line per type, and each goes through AddThree, which appends three
 * entries together. Position in the table decides the index a type ends up with, so inserting,
 * removing or moving a line shifts the entries after it.
 */
#include "serialization/BindingType.h"

#include <string>
#include <vector>

#include "platform/runtime/List.h"
#include "platform/runtime/TypeBuilder.h"
#include "serialization/NetColor32Bind.h"
#include "serialization/NetColorBind.h"
#include "serialization/NetQuaternionBind.h"
#include "serialization/NetRectBind.h"
#include "serialization/NetShareOperationBind.h"
#include "serialization/NetShareOperationListBind.h"
#include "serialization/NetVector2Bind.h"
#include "serialization/NetVector3Bind.h"
#include "serialization/NetVector4Bind.h"
#include "serialization/VentorEngineColor32Bind.h"
#include "serialization/VentorEngineColorBind.h"
#include "serialization/VentorEngineQuaternionBind.h"
#include "serialization/VentorEngineRectBind.h"
#include "serialization/VentorEngineVector2Bind.h"
#include "serialization/VentorEngineVector3Bind.h"
#include "serialization/VentorEngineVector4Bind.h"

namespace Binding {
namespace {

using Net::Serialize::BindType;

// (X, N`Bind`), (X[], N`ArrayBind`), (List<X>, N`GenericBind`).
template <typename X, typename Bind, typename ArrayBind, typename ListBind>
void AddThree(Net::Serialize::BindTypeList& list, const std::string& name) {
  // The order is value, array, list: Vector2 takes table positions 0, 1 and 2, and Vector3 starts
  // at 3.
  list.emplace_back(Net::Rt::TypeOf<X>(), BindType::Of<Bind>("Binding." + name + "Bind"));
  list.emplace_back(Net::Rt::TypeOf<std::vector<X>>(),
                    BindType::Of<ArrayBind>("Binding." + name + "ArrayBind"));
  list.emplace_back(Net::Rt::TypeOf<Net::Rt::List<X>>(),
                    BindType::Of<ListBind>("Binding." + name + "GenericBind"));
}

// N is both pasted and turned into text: NetVector2 gives the class NetVector2Bind and the string
// to which AddThree adds the same suffix, so the two stay in step.
#define NET_BIND_THREE(X, N) AddThree<X, N##Bind, N##ArrayBind, N##GenericBind>(bindTypes_, #N)

}  // namespace

BindingType::BindingType() {
  // 16 types with 3 entries each make 48, so the table fills without reallocating.
  bindTypes_.reserve(48);
  NET_BIND_THREE(Net::Vector2, NetVector2);
  NET_BIND_THREE(Net::Vector3, NetVector3);
  NET_BIND_THREE(Net::Vector4, NetVector4);
  NET_BIND_THREE(Net::Quaternion, NetQuaternion);
  NET_BIND_THREE(Net::Rect, NetRect);
  NET_BIND_THREE(Net::Color, NetColor);
  NET_BIND_THREE(Net::Color32, NetColor32);
  NET_BIND_THREE(VentorEngine::Vector2, VentorEngineVector2);
  NET_BIND_THREE(VentorEngine::Vector3, VentorEngineVector3);
  NET_BIND_THREE(VentorEngine::Vector4, VentorEngineVector4);
  NET_BIND_THREE(VentorEngine::Quaternion, VentorEngineQuaternion);
  NET_BIND_THREE(VentorEngine::Rect, VentorEngineRect);
  NET_BIND_THREE(VentorEngine::Color, VentorEngineColor);
  NET_BIND_THREE(VentorEngine::Color32, VentorEngineColor32);
  // Fourteen types come before this one, so its entries start at table position 42.
  NET_BIND_THREE(Net::Share::Operation, NetShareOperation);
  NET_BIND_THREE(Net::Share::OperationList, NetShareOperationList);
}

#undef NET_BIND_THREE

}  // namespace Binding
