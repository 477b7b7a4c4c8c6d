// bindgen: writes the binding sources of described types into a folder.
//
//   bindgen --out <folder> [--no-fields] [--no-properties] [--ignore <member>]...
//           [--namespace <ns>]... [--no-provider] [--provider-name <Ns::Class>]
//           [<type full name>]...
//
// Each named type (and, with --namespace, every described structure or class
// of that namespace or below it, in order of full name) gets its file
// N`Bind.h` with N`Bind`, N`ArrayBind` and N`GenericBind`, plus one map
// binding file per map member; then the provider BindingType.h lists them
// all, in the order given, as class Binding::GeneratedBindingType (or the
// --provider-name), unless --no-provider. The switches apply to
// every type. Exit status: 0 done, 1 a file could not be written, 2 bad
// arguments, an unknown type or a member that cannot be bound (each listed
// on standard error, nothing written).
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/TypeRegistry.h"
#include "serialization/generator/Fast2BuildMethod.h"

namespace {

using Net::Rt::Type;
using Net::Rt::TypeKind;
using Net::Serialize::Fast2BuildMethod;

constexpr const char* kUsage =
    "usage: bindgen --out <folder> [--no-fields] [--no-properties] [--ignore <member>]...\n"
    "               [--namespace <ns>]... [--no-provider] [--provider-name <Ns::Class>]\n"
    "               [<type full name>]...\n";

struct Options {
  std::string out;
  bool fields = true;
  bool properties = true;
  bool provider = true;
  std::string providerName{Fast2BuildMethod::DefaultProviderName};
  std::vector<std::string> ignores;
  std::vector<std::string> namespaces;
  std::vector<std::string> names;
};

bool IsBindable(const Type* type) {
  return type->Kind() == TypeKind::Struct || type->Kind() == TypeKind::Class;
}

bool InNamespace(const Type* type, std::string_view ns) {
  const std::string& name = type->FullName();
  return name.size() > ns.size() && name.compare(0, ns.size(), ns) == 0 && name[ns.size()] == '.';
}

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "bindgen: %s\n", message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs(
          "Writes N`Bind.h (N`Bind, N`ArrayBind, N`GenericBind) for each named type and\n"
          "each described structure or class of a --namespace, and the provider\n"
          "BindingType.h that registers them in that order, into the --out folder.\n",
          stdout);
      return 0;
    }
    if (arg == "--out") {
      if (!value(options.out)) return Fail("--out needs a folder\n" + std::string(kUsage), 2);
    } else if (arg == "--no-fields") {
      options.fields = false;
    } else if (arg == "--no-properties") {
      options.properties = false;
    } else if (arg == "--no-provider") {
      options.provider = false;
    } else if (arg == "--provider-name") {
      if (!value(options.providerName)) return Fail("--provider-name needs Namespace::Class", 2);
      if (!Fast2BuildMethod::IsProviderName(options.providerName))
        return Fail("--provider-name: not Namespace::Class of C++ identifiers (nor BindingType): " +
                        options.providerName,
                    2);
    } else if (arg == "--ignore") {
      if (!value(text)) return Fail("--ignore needs a member name", 2);
      options.ignores.push_back(text);
    } else if (arg == "--namespace") {
      if (!value(text)) return Fail("--namespace needs a namespace", 2);
      options.namespaces.push_back(text);
    } else if (arg.starts_with("-")) {
      return Fail("unknown option " + std::string(arg) + "\n" + kUsage, 2);
    } else {
      options.names.emplace_back(arg);
    }
  }
  if (options.out.empty()) return Fail(std::string("no output folder\n") + kUsage, 2);

  std::vector<const Type*> types;
  const auto add = [&types](const Type* type) {
    if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
  };
  for (const auto& name : options.names) {
    const Type* type = Net::Rt::TypeRegistry::Find(name);
    if (type == nullptr) return Fail("type not found: " + name, 2);
    if (!IsBindable(type)) return Fail("not a structure or class: " + name, 2);
    add(type);
  }
  for (const auto& ns : options.namespaces) {
    std::vector<const Type*> found;
    for (const Type* type : Net::Rt::TypeRegistry::All())
      if (IsBindable(type) && InNamespace(type, ns)) found.push_back(type);
    // Registration order follows static initialisation; the provider's order
    // decides wire indices, so it must not.
    std::sort(found.begin(), found.end(),
              [](const Type* a, const Type* b) { return a->FullName() < b->FullName(); });
    for (const Type* type : found) add(type);
  }
  if (types.empty()) return Fail(std::string("no types to generate\n") + kUsage, 2);

  // Everything is checked before anything is written: a game's build stops
  // here, with the member and the reason, not in the generated sources.
  const std::vector<std::string> problems = Fast2BuildMethod::Check(
      types, options.fields, options.properties, options.ignores, options.out);
  if (!problems.empty()) {
    for (const auto& problem : problems) std::fprintf(stderr, "bindgen: %s\n", problem.c_str());
    return Fail(
        "nothing written: " + std::to_string(problems.size()) + " member(s) cannot be bound", 2);
  }

  try {
    std::filesystem::create_directories(options.out);
    Net::Serialize::Fast2TypeSet set;
    for (const Type* type : types) {
      set.Add(type);
      Fast2BuildMethod::Build(type, options.out, options.fields, options.properties,
                              options.ignores, &set);
      Fast2BuildMethod::BuildArray(type, options.out);
      Fast2BuildMethod::BuildGeneric(type, options.out);
    }
    if (options.provider)
      Fast2BuildMethod::BuildBindingType(set, options.out, options.providerName);
  } catch (const std::exception& e) {
    return Fail(Net::Rt::Describe(e), 1);
  }
  return 0;
}
