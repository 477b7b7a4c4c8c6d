// Fast2BuildMethod: the binding source generator. From a described type's
// public fields and read-write properties it writes the C++ source of the
// bindings the registry NetConvertFast2 serialises the type with, in the
// binding format (a mask of present members, then those members): N`Bind`,
// N`ArrayBind` and N`GenericBind`, N being the type's identifier (its full
// name without "." and "+"); for each map member a map binding
// "Dictionary_" + key part + "_" + value part + "_Bind"; and for a set of
// types the provider class (Binding::GeneratedBindingType unless named
// otherwise) that lists them for the registry.
// The sources are written to an output folder (".h" files, each header
// complete in itself) or compiled and loaded at once by DynamicBuild.
//
// How the generated C++ reaches a type's members: a field by its name
// (`value.hp`), a property through the accessor pair the framework gives
// properties with logic (`value.Level()` and `value.Level(v)`); arrays, lists
// and classes may be held by value or through std::shared_ptr. A type that
// carries the type mark "Include" (one text value, the header that defines
// it, as an #include names it) gets that header included; enumerations used
// by members likewise. Members bound by generated bindings include the
// sibling file N`Bind.h`, members bound by the framework's own bindings the
// framework's header.
//
// DynamicBuild compiles each type's source as one unit, plus one unit with a
// provider of its own, into a shared library (Fast2Compiler), loads it, and
// rebuilds the registry with that provider applied after every other, which
// gives each type, its array and its list the indices that registering them
// explicitly after the rebuild would. A later DynamicBuild replaces that
// provider. Loaded libraries stay loaded for the life of the process.
//
// Threads: every operation may run on any thread; DynamicBuild runs one at a
// time and rebuilds the registry, which must happen before serialisation
// runs on other threads.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "containers/HashSetSafe.h"
#include "platform/runtime/Type.h"

namespace Net::Serialize {

// The set of types a provider lists; it enumerates in insertion order.
using Fast2TypeSet = System::HashSetSafe<const Rt::Type*>;

class Fast2BuildMethod {
 public:
  // One selected member.
  struct Member {
    std::string Name;
    // The member type's code is not Object (enumerations included).
    bool IsPrimitive = false;
    bool IsEnum = false;
    bool IsArray = false;
    bool IsGenericType = false;
    const Rt::Type* Type = nullptr;
    Rt::TypeCode TypeCode = Rt::TypeCode::Empty;
    // Element of an array, argument of a one-argument generic, key of a map.
    const Rt::Type* ItemType = nullptr;
    // Value of a map; null otherwise.
    const Rt::Type* ItemType1 = nullptr;
    // Reached through the accessor pair Name() / Name(value).
    bool IsProperty = false;
  };

  // Extension of every file the generator writes.
  static constexpr std::string_view FileExtension = ".h";
  // The mark that names a type's header.
  static constexpr std::string_view IncludeMark = "Include";

  // The public fields (when serField) not marked "NonSerialized", then the
  // public read-write properties (when serProperty) not so marked, each in
  // declaration order, leaving out the names in ignores.
  static std::vector<Member> GetMembers(const Rt::Type* type, bool serField, bool serProperty,
                                        const std::vector<std::string>& ignores);

  // What the generator cannot bind in the types, one line per problem
  // ("Game.Hero.pet: reason" or "Game.Hero: reason"); empty when every
  // member of every type can be bound. Checked: type and member names are
  // C++ identifiers; a type (other than the framework's) and each
  // enumeration it uses carry an "Include" mark naming a plain relative
  // header (no quotes, spaces, ";", ".." or absolute path); member kinds:
  // base kinds, enumerations, structures and classes that are the
  // framework's or among types, arrays and lists of base kinds or such
  // records, MyDictionary maps with base keys and such values. Refused:
  // sets and other collections (HashSetSafe), arrays or lists of
  // enumerations or of arrays, lists and maps, System.Object,
  // System.TimeSpan, records not among types (nor generated into savePath
  // before, when given). Not seen by descriptors (the
  // C++ compiler reports it): a descriptor name that is not the C++
  // member's name, a property without the accessor pair Name() / Name(v).
  static std::vector<std::string> Check(const std::vector<const Rt::Type*>& types, bool serField,
                                        bool serProperty, const std::vector<std::string>& ignores,
                                        std::string_view savePath = {});

  // The source of N`Bind`. Writes one map binding file per map member into
  // savePath (none when savePath is empty) and adds each map member's type to
  // types when given.
  static std::string BuildNew(const Rt::Type* type, bool serField, bool serProperty,
                              const std::vector<std::string>& ignores, std::string_view savePath,
                              Fast2TypeSet* types);
  // The sources of N`ArrayBind` and N`GenericBind`, to append to N`Bind`.
  static std::string BuildArray(const Rt::Type* type);
  static std::string BuildGeneric(const Rt::Type* type);

  // BuildNew with fields and properties, no ignores and no set, written to
  // file N`Bind` in savePath (replaced).
  static void Build(const Rt::Type* type, std::string_view savePath);
  static void Build(const Rt::Type* type, std::string_view savePath, bool serField,
                    bool serProperty, const std::vector<std::string>& ignores, Fast2TypeSet* types);
  // Append the companions to file N`Bind` in savePath.
  static void BuildArray(const Rt::Type* type, std::string_view savePath);
  static void BuildGeneric(const Rt::Type* type, std::string_view savePath);

  // The source of the map binding of a map type; fileTypeName receives its
  // file name, which is also its type name.
  static std::string BuildDictionary(const Rt::Type* mapType, std::string& fileTypeName);
  static std::string GetDictionaryBindTypeName(const Rt::Type* mapType);

  // Writes the provider (SortingOrder 1) listing the set's types in the
  // set's order to file BindingType in savePath (replaced): a map type with
  // its map binding, any other type T with N`Bind`, T[] with N`ArrayBind`
  // and List<T> with N`GenericBind`.
  // The provider is the class providerName ("Namespace::Class"), in an
  // unnamed namespace inside that namespace; ArgumentException for a name
  // that IsProviderName refuses, before anything is written.
  static void BuildBindingType(const Fast2TypeSet& types, std::string_view savePath,
                               std::string_view providerName = DefaultProviderName);
  // The generated provider's class when none is named; never the
  // framework's own Binding::BindingType.
  static constexpr std::string_view DefaultProviderName = "Binding::GeneratedBindingType";
  // "Ns::Class" (namespaces may nest) of C++ identifiers, the class not
  // named BindingType.
  static bool IsProviderName(std::string_view name);

  // The language options compilerOptionsIndex chooses from.
  static const std::array<std::string_view, 9>& CompilerOptions();

  // DynamicBuild(0, types).
  static bool DynamicBuild(const std::vector<const Rt::Type*>& types);
  // Generates, compiles and loads the bindings of the types, then rebuilds
  // the registry (see above) and logs "编译成功"; true. Compile errors are
  // logged ("编译错误：", then each error, then the folder where the
  // generated sources and compiler logs are kept for reading) and give
  // false with the registry untouched; a successful build's folder goes.
  // Before anything is compiled: IndexOutOfRangeException for an index
  // outside 0 to 8, NotSupportedException for a preset below C++20 (2 to
  // 7: the framework's headers need C++20), InvalidOperationException when
  // the process does not export its symbols. A failure of the rebuild
  // reaches the caller (the registry is then rebuilt without these types).
  // Cost: a compiler run per type plus a link, seconds each; meant for
  // tools and development, not for a game's start.
  static bool DynamicBuild(int compilerOptionsIndex, const std::vector<const Rt::Type*>& types);
};

}  // namespace Net::Serialize
