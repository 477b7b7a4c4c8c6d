#include "core/helpers/App.h"

#include <string>

#include <nlohmann/ordered_map.hpp>

#include "core/helpers/PersistHelper.h"
#include "core/helpers/RunOnLoad.h"
#include "core/log/NDebug.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Method.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeRegistry.h"

namespace Net::Config {
namespace {

constexpr const char* kFileName = "runtimeOnLoad.json";

// Type full name -> method name, in the file's order.
using Entries = nlohmann::ordered_map<std::string, std::string>;

const Rt::Method* FindStartMethod(const Rt::Type& type, const std::string& name) {
  for (const Rt::Method& method : type.Methods())
    if (method.Name() == name && method.IsStatic() && method.HasMark(Share::RunOnLoad::Name) &&
        method.Parameters().empty())
      return &method;
  return nullptr;
}

// The recorded list: a JSON object of texts, or none when there is no file.
Entries ReadEntries() {
  const auto json = Helper::PersistHelper::Deserialize<nlohmann::ordered_json>(kFileName);
  Entries entries;
  if (json.is_null()) return entries;
  if (!json.is_object())
    throw Rt::SerializationException(
        Rt::Format("{0} is not an object of type and method names.", kFileName));
  for (const auto& [typeName, methodName] : json.items()) {
    if (!methodName.is_string())
      throw Rt::SerializationException(
          Rt::Format("{0} gives {1} a method name that is not a text.", kFileName, typeName));
    entries[typeName] = methodName.get<std::string>();
  }
  return entries;
}

}  // namespace

void App::Setup() { Init(); }

void App::Init() {
  const Entries entries = ReadEntries();
  if (entries.empty()) return;
  // The registry holds the types of every loaded module, so each type is
  // found once.
  for (const auto& [typeName, methodName] : entries) {
    const Rt::Type* type = Rt::TypeRegistry::Find(typeName);
    const Rt::Method* method = type ? FindStartMethod(*type, methodName) : nullptr;
    if (method == nullptr) {
      Event::NDebug::LogWarning(
          Rt::FormatNoThrow("{0}记录的{1}.{2}不是标记RunOnLoad的无参静态方法, 已跳过!", kFileName,
                            typeName, methodName));
      continue;
    }
    method->Invoke(Rt::Object(), {});
  }
}

void App::Collect() {
  Entries entries;
  for (const Rt::Type* type : Rt::TypeRegistry::All())
    for (const Rt::Method& method : type->Methods())
      if (method.IsStatic() && method.HasMark(Share::RunOnLoad::Name))
        entries[type->FullName()] = method.Name();
  Helper::PersistHelper::Serialize(entries, kFileName);
}

}  // namespace Net::Config
