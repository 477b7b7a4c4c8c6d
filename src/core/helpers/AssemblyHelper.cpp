#include "core/helpers/AssemblyHelper.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/helpers/StringHelper.h"
#include "core/log/NDebug.h"
#include "platform/runtime/TypeRegistry.h"

namespace Net::Helper {
namespace {

struct Caches {
  std::mutex lock;
  std::unordered_map<std::string, const Rt::Type*> TypeDict;
  std::unordered_set<std::string> NotTypes;
};

Caches& State() {
  static Caches caches;
  return caches;
}

void LogNotFound(std::string_view typeName) {
  Event::NDebug::LogError(
      "找不到类型:" + std::string(typeName) +
      ", 类型太复杂时需要使用 AssemblyHelper.AddFindType(type) 标记后面要查找的类");
}

void Remember(std::string_view name, const Rt::Type* type) {
  std::lock_guard guard(State().lock);
  State().TypeDict[std::string(name)] = type;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

const Rt::Type* AssemblyHelper::GetType(std::string_view typeName) {
  {
    std::lock_guard guard(State().lock);
    if (auto it = State().TypeDict.find(std::string(typeName)); it != State().TypeDict.end())
      return it->second;
  }
  bool knownMiss;
  {
    std::lock_guard guard(State().lock);
    knownMiss = State().NotTypes.count(std::string(typeName)) != 0;
  }
  if (knownMiss) {
    LogNotFound(typeName);
    return nullptr;
  }
  if (const Rt::Type* found = Rt::TypeRegistry::Find(typeName)) {
    Remember(typeName, found);
    return found;
  }
  const std::size_t bracket = typeName.find('[');
  if (bracket == std::string_view::npos) {
    {
      std::lock_guard guard(State().lock);
      if (State().NotTypes.size() < MaxNotTypes) State().NotTypes.emplace(typeName);
    }
    LogNotFound(typeName);
    return nullptr;
  }
  // Generic syntax: Name`n[Arg1,Arg2].
  const Rt::Type* definition = GetType(typeName.substr(0, bracket));
  if (!definition) {
    LogNotFound(typeName);
    return nullptr;
  }
  std::string rest(typeName.substr(bracket + 1));
  StringHelper::RemoveHit(rest, u']', StringHelper::FindHitCount(rest, u'['));
  std::vector<const Rt::Type*> arguments;
  if (definition->GenericArity() == 1) {
    const Rt::Type* argument = GetType(rest);
    if (!argument) {
      LogNotFound(typeName);
      return nullptr;
    }
    arguments.push_back(argument);
  } else {
    // A generic argument with several arguments of its own is split wrongly
    // here and fails; such types are made findable with AddFindType.
    for (const auto& part : Split(rest, ',')) {
      const Rt::Type* argument = GetType(part);
      if (!argument) {
        LogNotFound(typeName);
        return nullptr;
      }
      arguments.push_back(argument);
    }
  }
  const Rt::Type* built = Rt::TypeRegistry::FindGeneric(definition, arguments);
  if (!built) {
    LogNotFound(typeName);
    return nullptr;
  }
  Remember(typeName, built);
  return built;
}

void AssemblyHelper::AddFindType(const Rt::Type* type) {
  if (type) Remember(type->FullName(), type);
}

const Rt::Type* AssemblyHelper::GetTypeNotOptimized(std::string_view typeName) {
  return Rt::TypeRegistry::Find(typeName);
}

std::string AssemblyHelper::GetTypeName(
    const Rt::Type* type, std::string_view baseBegin, std::string_view baseEnd,
    std::string_view normalBegin, std::string_view normalEnd, std::string_view baseArrayBegin,
    std::string_view baseArrayEnd, std::string_view arrayBegin, std::string_view arrayEnd,
    std::string_view baseGenericBegin, std::string_view baseGenericEnd,
    std::string_view genericBegin, std::string_view genericEnd) {
  auto recurse = [&](const Rt::Type* t) {
    return GetTypeName(t, baseBegin, baseEnd, normalBegin, normalEnd, baseArrayBegin, baseArrayEnd,
                       arrayBegin, arrayEnd, baseGenericBegin, baseGenericEnd, genericBegin,
                       genericEnd);
  };
  auto join = [](std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto p : parts) out += p;
    return out;
  };
  if (type->IsArray()) {
    const Rt::Type* element = type->ElementType();
    if (!element->IsPrimitive()) return join({arrayBegin, recurse(element), "[]", arrayEnd});
    return join({baseArrayBegin, element->FullName(), "[]", baseArrayEnd});
  }
  if (!type->IsGenericType()) {
    std::string s = type->FullName();
    for (auto& c : s)
      if (c == '+') c = '.';
    return type->IsPrimitive() ? join({baseBegin, s, baseEnd}) : join({normalBegin, s, normalEnd});
  }
  const std::string& name = type->FullName();
  // "List`1[System.Int32]" becomes "List<" ... ">".
  std::string out = name.substr(0, name.find('`')) + "<";
  for (const Rt::Type* argument : type->GenericArguments()) {
    if (argument->IsPrimitive())
      out += join({baseGenericBegin, argument->FullName(), baseGenericEnd, ","});
    else
      out += join({genericBegin, recurse(argument), genericEnd, ","});
  }
  while (!out.empty() && out.back() == ',') out.pop_back();
  return out + ">";
}

void AssemblyHelper::ClearCaches() {
  std::lock_guard guard(State().lock);
  State().TypeDict.clear();
  State().NotTypes.clear();
}

}  // namespace Net::Helper
