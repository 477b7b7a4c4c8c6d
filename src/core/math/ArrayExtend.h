// Extension operations over arrays (std::vector), lists (Rt::List), sets
// and maps, mostly of engine objects: visiting, finding, clearing away,
// switching active and enabled flags, sprites, layers, sibling order and
// one member set on every item.
//
// "Present" is the engine's null test (Object::IsAlive). A position past an
// array's end fails with IndexOutOfRangeException when it is reached
// (earlier items have been visited); a list's own indexer fails with
// ArgumentOutOfRangeException. Main thread only (engine objects).
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/helpers/RandomHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/List.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeBuilder.h"

namespace Net {

namespace detail {

template <typename C>
concept Iterable = requires(const C& c) {
  c.begin();
  c.end();
};

template <typename C>
struct IsIndexed : std::false_type {};
template <typename E>
struct IsIndexed<std::vector<E>> : std::true_type {};
template <typename E>
struct IsIndexed<Rt::List<E>> : std::true_type {};

// An array or a list: counted and indexed.
template <typename C>
concept Indexed = IsIndexed<std::remove_cvref_t<C>>::value;

[[noreturn]] void ThrowArrayIndex();

template <typename E>
int CountOf(const std::vector<E>& v) {
  return static_cast<int>(v.size());
}
template <typename E>
int CountOf(const Rt::List<E>& l) {
  return l.Count();
}

// The managed indexer: an array fails with the index kind past its bounds,
// a list with its own argument kind.
template <typename E>
auto& At(std::vector<E>& v, int i) {
  if (i < 0 || i >= static_cast<int>(v.size())) ThrowArrayIndex();
  return v[static_cast<std::size_t>(i)];
}
template <typename E>
const auto& At(const std::vector<E>& v, int i) {
  if (i < 0 || i >= static_cast<int>(v.size())) ThrowArrayIndex();
  return v[static_cast<std::size_t>(i)];
}
template <typename E>
auto& At(Rt::List<E>& l, int i) {
  return l[i];
}
template <typename E>
const auto& At(const Rt::List<E>& l, int i) {
  return l[i];
}

// A game object takes the flag; a script component's game object takes it;
// anything else, and anything absent, is left.
void ApplyActive(VentorEngine::Object* item, bool active);
// A present script component takes the enabled flag.
void ApplyEnabled(VentorEngine::Object* item, bool enabled);
// The public field or property of that name; NullReferenceException when
// the type has none.
const Rt::Member* PublicMember(const Rt::Type* type, std::string_view name, bool property);

template <typename E>
VentorEngine::Object* AsEngineObject(const std::shared_ptr<E>& item) {
  return item.get();
}

template <typename E>
void ClearEngineObject(const std::shared_ptr<E>& item) {
  if (!VentorEngine::Object::IsAlive(item)) return;
  if constexpr (std::is_base_of_v<VentorEngine::GameObject, E>) {
    VentorEngine::Object::Destroy(item);
  } else {
    static_assert(std::is_base_of_v<VentorEngine::Component, E>, "components or game objects");
    VentorEngine::Object::Destroy(item->gameObject());
  }
}

}  // namespace detail

class ArrayExtend {
 public:
  // action(item), action(index) or action(index, item) for each item in
  // order; sets and other iterables take action(item).
  template <detail::Iterable C, typename F>
  static void For(const C& items, F&& action) {
    int index = 0;
    for (const auto& item : items) {
      using Item = decltype(item);
      if constexpr (std::invocable<F&, int, Item>)
        action(index, item);
      else if constexpr (std::invocable<F&, Item>)
        action(item);
      else
        action(index);
      ++index;
    }
  }

  // action(item) from index to the last item.
  template <typename E, typename F>
  static void For(const std::vector<E>& array, int index, F&& action) {
    for (int i = index; i < static_cast<int>(array.size()); ++i) action(detail::At(array, i));
  }

  // action(item) for positions index ... count - 1 (count is an end
  // position; nothing when index >= count).
  template <typename E, typename F>
  static void For(const std::vector<E>& array, int index, int count, F&& action) {
    for (int i = index; i < count; ++i) action(detail::At(array, i));
  }

  // The first item the predicate accepts, else the default (null).
  template <detail::Indexed C, typename P>
  static auto Find(const C& items, P&& predicate) -> std::remove_cvref_t<decltype(*items.begin())> {
    for (const auto& item : items)
      if (predicate(item)) return item;
    return {};
  }
  template <detail::Indexed C, typename P, typename E>
  static bool Find(const C& items, P&& predicate, E& item) {
    for (const auto& candidate : items) {
      if (predicate(candidate)) {
        item = candidate;
        return true;
      }
    }
    item = E{};
    return false;
  }

  // The item at RandomHelper::Range(0, length); IndexOutOfRangeException
  // for an empty array.
  template <typename E>
  static E Random(const std::vector<E>& array) {
    return detail::At(array,
                      Share::RandomHelper::Range(0, static_cast<std::int32_t>(array.size())));
  }

  // A new array with the set's items in the set's order.
  template <detail::Iterable S>
  requires(!detail::Indexed<S>) static auto ToArray(const S& set) {
    std::vector<std::remove_cvref_t<decltype(*set.begin())>> array;
    for (const auto& item : set) array.push_back(item);
    return array;
  }
  // A new array of count bytes copied from index. ArgumentOutOfRangeException
  // for a negative index or count, ArgumentException past the end.
  static std::vector<std::uint8_t> ToArray(const std::vector<std::uint8_t>& bytes, int index,
                                           int count);

  // A list of components or game objects: destroys the game object of
  // every present item (a game object itself), then empties the list.
  template <typename E>
  static void ClearObjects(Rt::List<std::shared_ptr<E>>& list) {
    for (const auto& item : list) detail::ClearEngineObject(item);
    list.Clear();
  }
  // An array: destroys every present item itself; the array keeps them.
  template <typename E>
  static void ClearObjects(std::vector<std::shared_ptr<E>>& array) {
    for (const auto& item : array)
      if (VentorEngine::Object::IsAlive(item)) VentorEngine::Object::Destroy(item);
  }
  // A map: destroys every present value, then empties the map.
  template <typename M>
  requires(!detail::Indexed<M> && detail::Iterable<M>) static void ClearObjects(M& map) {
    for (auto&& entry : map) {
      auto&& [key, value] = entry;
      (void)key;
      if (VentorEngine::Object::IsAlive(value)) VentorEngine::Object::Destroy(value);
    }
    if constexpr (requires { map.Clear(); })
      map.Clear();
    else
      map.clear();
  }

  // Destroys the game object of every direct child.
  static void ClearChildObjects(const std::shared_ptr<VentorEngine::GameObject>& self);
  static void ClearChildObjects(const std::shared_ptr<VentorEngine::Transform>& self);

  // Sets layer on the game object of every direct child of self's
  // transform (not on self).
  static void SetLayer(const std::shared_ptr<VentorEngine::GameObject>& self, int layer);

  template <detail::Indexed C>
  static void SetSprites(const C& images, const std::shared_ptr<VentorEngine::Sprite>& sprite) {
    for (const auto& image : images) image->sprite = sprite;
  }

  template <detail::Indexed C>
  static void SetActives(const C& items, bool active) {
    for (const auto& item : items) detail::ApplyActive(detail::AsEngineObject(item), active);
  }
  // Items start ... end - 1 only.
  template <detail::Indexed C>
  static void SetActives(const C& items, bool active, int start, int end) {
    for (int i = start; i < end; ++i)
      detail::ApplyActive(detail::AsEngineObject(detail::At(items, i)), active);
  }
  // The item at index gets active, every other item the opposite.
  template <detail::Indexed C>
  static void SetActiveAll(const C& items, bool active, int index) {
    for (int i = 0; i < detail::CountOf(items); ++i)
      detail::ApplyActive(detail::AsEngineObject(detail::At(items, i)),
                          i == index ? active : !active);
  }
  // Items start ... end - 1 get active, the others the opposite.
  template <detail::Indexed C>
  static void SetActiveAll(const C& items, bool active, int start, int end) {
    for (int i = 0; i < detail::CountOf(items); ++i)
      detail::ApplyActive(detail::AsEngineObject(detail::At(items, i)),
                          (i >= start && i < end) ? active : !active);
  }

  template <detail::Indexed C>
  static void SetEnableds(const C& items, bool active) {
    for (const auto& item : items) detail::ApplyEnabled(detail::AsEngineObject(item), active);
  }
  template <detail::Indexed C>
  static void SetEnabledsAll(const C& items, bool active, int index) {
    for (int i = 0; i < detail::CountOf(items); ++i)
      detail::ApplyEnabled(detail::AsEngineObject(detail::At(items, i)),
                           i == index ? active : !active);
  }
  template <detail::Indexed C>
  static void SetEnabledsAll(const C& items, bool active, int start, int end) {
    for (int i = 0; i < detail::CountOf(items); ++i)
      detail::ApplyEnabled(detail::AsEngineObject(detail::At(items, i)),
                           (i >= start && i < end) ? active : !active);
  }

  // Looks up the item type's public field (property) of that name once and
  // sets it to value on every item. A name the type lacks fails with
  // NullReferenceException on the first item. Value items change in place.
  template <detail::Indexed C>
  static void SetField(C& items, std::string_view name, const Rt::Object& value) {
    SetMember(items, name, value, false);
  }
  template <detail::Indexed C>
  static void SetProperty(C& items, std::string_view name, const Rt::Object& value) {
    SetMember(items, name, value, true);
  }

  // The transform of item i gets sibling index offset + i.
  template <detail::Indexed C>
  static void SortTransforms(const C& items, int offset) {
    for (int i = 0; i < detail::CountOf(items); ++i) {
      const auto& item = detail::At(items, i);
      if (!item)
        throw Rt::NullReferenceException("Object reference not set to an instance of an object.");
      item->transform()->SetSiblingIndex(offset + i);
    }
  }

 private:
  template <typename C>
  static void SetMember(C& items, std::string_view name, const Rt::Object& value, bool property) {
    using Item = std::remove_cvref_t<decltype(*items.begin())>;
    if (detail::CountOf(items) == 0) return;
    if constexpr (Rt::detail::IsSharedPtr<Item>) {
      const Rt::Member* member = detail::PublicMember(
          Rt::TypeOf<typename Rt::detail::SharedPtrOf<Item>::Element>(), name, property);
      for (auto& item : items) member->SetValue(Rt::Object(item), value);
    } else {
      const Rt::Member* member = detail::PublicMember(Rt::TypeOf<Item>(), name, property);
      for (auto& item : items) member->Set(&item, value);
    }
  }
};

}  // namespace Net
