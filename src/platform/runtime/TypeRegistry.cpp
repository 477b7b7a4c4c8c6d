#include "platform/runtime/TypeRegistry.h"

#include <deque>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/runtime/Object.h"

namespace Net::Rt {
namespace {

struct State {
  std::recursive_mutex mutex;
  std::vector<const Type*> order;
  std::unordered_map<std::string, const Type*> byName;
  std::unordered_map<std::type_index, const Type*> byCpp;
  std::deque<Type> definitions;
  bool builtinsDone = false;
  // Types described by the current outermost DescribeOnce, published
  // together when it ends.
  int depth = 0;
  std::vector<Type*> batch;
};

State& Registry() {
  static State state;
  return state;
}

void Add(State& s, const Type* t) {
  s.order.push_back(t);
  // The first type of a name keeps it.
  s.byName.emplace(t->FullName(), t);
  if (t->CppType()) s.byCpp.emplace(std::type_index(*t->CppType()), t);
}

template <typename T>
void DescribeFamily() {
  TypeOf<T>();
  TypeOf<std::vector<T>>();
  TypeOf<List<T>>();
}

// The base kinds with their arrays and lists, so that their names always
// resolve.
void EnsureBuiltins(State& s) {
  if (s.builtinsDone) return;
  s.builtinsDone = true;
  DescribeFamily<std::int16_t>();
  DescribeFamily<std::int32_t>();
  DescribeFamily<std::int64_t>();
  DescribeFamily<std::uint16_t>();
  DescribeFamily<std::uint32_t>();
  DescribeFamily<std::uint64_t>();
  DescribeFamily<float>();
  DescribeFamily<double>();
  DescribeFamily<bool>();
  DescribeFamily<char16_t>();
  DescribeFamily<std::string>();
  DescribeFamily<std::uint8_t>();
  DescribeFamily<std::int8_t>();
  DescribeFamily<DateTime>();
  DescribeFamily<Decimal>();
  DescribeFamily<TimeSpan>();
  TypeOf<Object>();
  TypeOf<const Type*>();
}

}  // namespace

void DescribeOnce(Type& t, const std::type_info& cpp, void (*describe)(Type&)) {
  State& s = Registry();
  std::lock_guard lock(s.mutex);
  // 1 means this thread is describing it (others wait on the lock): hand
  // back the partly built type, whose name is already set.
  if (t.state_.load(std::memory_order_relaxed) != 0) return;
  t.state_.store(1, std::memory_order_relaxed);
  t.cppType_ = &cpp;
  ++s.depth;
  try {
    describe(t);
  } catch (...) {
    --s.depth;
    throw;
  }
  --s.depth;
  Add(s, &t);
  s.batch.push_back(&t);
  if (s.depth > 0) return;
  // Member lists are joined only now, so a base that needed its derived
  // type while it was described still lends the derived type its members;
  // and no other thread sees any of these types before all are complete.
  for (Type* done : s.batch) done->Finish();
  for (Type* done : s.batch) done->state_.store(2, std::memory_order_release);
  s.batch.clear();
}

namespace detail {

const Type* GenericDefinition(std::string_view name, int arity) {
  State& s = Registry();
  std::lock_guard lock(s.mutex);
  auto it = s.byName.find(std::string(name));
  if (it != s.byName.end() && it->second->IsGenericTypeDefinition()) return it->second;
  Type& t = s.definitions.emplace_back();
  t.SetName(std::string(name));
  t.kind_ = TypeKind::GenericDefinition;
  t.arity_ = arity;
  t.state_.store(2, std::memory_order_release);
  Add(s, &t);
  return &t;
}

const Type* FindDescribed(const std::type_info& cpp) { return TypeRegistry::Find(cpp); }

}  // namespace detail

const Type* TypeRegistry::Find(std::string_view fullName) {
  State& s = Registry();
  std::lock_guard lock(s.mutex);
  EnsureBuiltins(s);
  auto it = s.byName.find(std::string(fullName));
  return it == s.byName.end() ? nullptr : it->second;
}

const Type* TypeRegistry::Find(const std::type_info& cppType) {
  State& s = Registry();
  std::lock_guard lock(s.mutex);
  EnsureBuiltins(s);
  auto it = s.byCpp.find(std::type_index(cppType));
  return it == s.byCpp.end() ? nullptr : it->second;
}

const Type* TypeRegistry::FindGeneric(const Type* definition,
                                      std::span<const Type* const> arguments) {
  if (definition == nullptr || !definition->IsGenericTypeDefinition() ||
      static_cast<int>(arguments.size()) != definition->GenericArity())
    return nullptr;
  for (const Type* a : arguments)
    if (a == nullptr) return nullptr;
  return Find(detail::GenericName(definition->FullName(), arguments));
}

std::vector<const Type*> TypeRegistry::All() {
  State& s = Registry();
  std::lock_guard lock(s.mutex);
  EnsureBuiltins(s);
  return s.order;
}

}  // namespace Net::Rt
