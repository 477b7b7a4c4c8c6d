/*
 * Turns runtime type descriptors into C++ source for serialization bindings, and can also compile
 * and load the result into the running process. Check reports what cannot be bound; GetMembers
 * picks and orders the members; BuildNew describes each one as a MemberSource and fills the
 * template's pieces with it, first all writes, then all reads. Build replaces a type's file while
 * the saving BuildArray and BuildGeneric append to it, so Build comes first. BuildBindingType
 * writes the provider that lists the bindings. DynamicBuild produces the same kinds of text in the
 * compiler's folder, then compiles, loads and registers them under one process-wide lock.
 */
#include "serialization/generator/Fast2BuildMethod.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>

#include "core/log/NDebug.h"
#include "core/math/ArrayExtend.h"
#include "platform/os/CodeModule.h"
#include "platform/runtime/Exceptions.h"
#include "serialization/BindingType.h"
#include "serialization/IBindingType.h"
#include "serialization/NetConvertFast2.h"
#include "serialization/generator/Fast2Compiler.h"
#include "serialization/generator/Fast2TypeName.h"
#include "serialization/generator/internal/Fast2Templates.h"

namespace Net::Serialize {
namespace {

using Names = Fast2TypeName;
using Replacements = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// A member carrying this mark is left out by GetMembers, and so by Check as well.
constexpr std::string_view kNonSerialized = "NonSerialized";
// Compared with the full name of a generic type's definition, not of the closed type; the `2 is
// the number of type arguments.
constexpr std::string_view kMyDictionary = "Net.System.MyDictionary`2";
// Bindings the framework carries without listing them in its provider.
constexpr std::string_view kUnlistedFrameworkTypes[] = {
    "VentorEngine.Vector2Int", "VentorEngine.Vector3Int", "VentorEngine.RectInt",
    "VentorEngine.RectOffset"};

// The pairs are applied one after another to the same string, so a marker that appears inside an
// inserted value is still replaced by a later pair. Markers carry their closing brace, which keeps
// {TYPE} from matching inside {TYPENAME}.
std::string Filled(std::string_view text, Replacements values) {
  std::string out(text);
  for (const auto& [from, to] : values) detail::ReplaceAll(out, from, to);
  return out;
}

// Keeps empty pieces and returns at least one: "a//b" split at "/" gives "a", "" and "b", and
// empty text gives one empty piece. IsPlainHeader and IsProviderName rely on seeing the empty
// ones. The marker must not be empty, or start would not advance.
std::vector<std::string> Split(std::string_view text, std::string_view marker) {
  std::vector<std::string> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find(marker, start);
    if (at == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + marker.size();
  }
}

bool IsRecord(const Rt::Type* type) { return type->Code() == Rt::TypeCode::Object; }

// Counts type arguments only, so a two-argument generic other than MyDictionary passes too;
// MapNamesOf then chooses DictionaryBind for it.
bool IsMap(const Rt::Type* type) { return type->GenericArguments().size() == 2; }

// The provider's types are collected once, on the first call, and compared by descriptor address;
// the unlisted ones are compared by full name. The answer decides both where a binding's header is
// looked for and whether the type needs an "Include" mark.
bool IsFrameworkBound(const Rt::Type* type) {
  static const std::vector<const Rt::Type*> listed = [] {
    const Binding::BindingType provider;
    std::vector<const Rt::Type*> types;
    for (const auto& [served, bind] : provider.BindTypes()) types.push_back(served);
    return types;
  }();
  if (std::find(listed.begin(), listed.end(), type) != listed.end()) return true;
  return std::find(std::begin(kUnlistedFrameworkTypes), std::end(kUnlistedFrameworkTypes),
                   type->FullName()) != std::end(kUnlistedFrameworkTypes);
}

// The header a record type's bindings are in: the framework's own, or the
// generated sibling file.
std::string BindHeader(const Rt::Type* type) {
  // Must stay in step with the name Build gives the file (Identifier, "Bind", the extension),
  // since generated files include each other by it. Vector2Int is in the unlisted table, so it
  // gets the "serialization/" prefix.
  const std::string file =
      Names::Identifier(type) + "Bind" + std::string(Fast2BuildMethod::FileExtension);
  return IsFrameworkBound(type) ? "serialization/" + file : file;
}

// Gives an empty string when the mark is absent or holds no string. Includes::Add ignores empty
// headers, so callers pass the result on without testing it.
std::string IncludeOf(const Rt::Type* type) {
  const Rt::Mark* mark = type->FindMark(Fast2BuildMethod::IncludeMark);
  const Rt::Object* header = mark ? mark->Value(0) : nullptr;
  return header && header->Is<std::string>() ? header->As<std::string>() : std::string();
}

// POSIX reads repeated slashes as one, so savePath may end in a slash or not. With an empty
// savePath the path would start at the root, which is why Record and BuildNew test for that before
// calling.
std::string FilePath(std::string_view savePath, std::string_view name) {
  return std::string(savePath) + "//" + std::string(name) +
         std::string(Fast2BuildMethod::FileExtension);
}

// ---- what the generator can bind -----------------------------------------------

bool IsIdentifier(std::string_view name) {
  // The cast matters: the cctype functions are undefined for negative values, which a plain char
  // can hold for bytes above 127.
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

// A header as an #include names it: a plain relative path of letters,
// digits, "_", "-", "." and "/", with no ".." part and no empty part.
bool IsPlainHeader(std::string_view path) {
  // The path is pasted between quotes into an #include line, so a quote, a backslash or a line
  // break must not get through.
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  const bool plain = std::all_of(path.begin(), path.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
           c == '/';
  });
  if (!plain) return false;
  // Only whole parts are compared: "game/../x.h" is refused for its middle part, while "a..b.h" is
  // a single ordinary part and passes.
  for (const std::string& part : Split(path, "/"))
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

// Why the type's own "Include" mark is unusable; empty when it is fine.
std::string IncludeProblem(const Rt::Type* type) {
  // The reasons are worded to follow a subject: CheckType puts "Type: " before them, and
  // Checker::Enum puts "enumeration Type ".
  const Rt::Mark* mark = type->FindMark(Fast2BuildMethod::IncludeMark);
  if (mark == nullptr)
    return "has no \"Include\" mark naming its header (b.TypeMark(\"Include\", "
           "{Net::Rt::Object(\"game/Type.h\")}))";
  const Rt::Object* header = mark->Value(0);
  if (header == nullptr || !header->Is<std::string>())
    return "its \"Include\" mark holds no header name";
  if (!IsPlainHeader(header->As<std::string>()))
    return "its \"Include\" mark is not a plain relative header path (letters, digits, _ - . "
           "and /, no \"..\")";
  return {};
}

// Decides from the descriptors alone, apart from one look at the disk in Record. It does not
// descend into a member's record type: such a record passes if it has a binding or is requested in
// the same run, and a requested record has its own members checked in its own turn.
class Checker {
 public:
  Checker(const std::vector<const Rt::Type*>& requested, std::string_view savePath)
      : requested_(requested), savePath_(savePath) {}

  // Every problem of the type, one line each: "Type: reason" or
  // "Type.member: reason".
  void CheckType(const Rt::Type* type, bool serField, bool serProperty,
                 const std::vector<std::string>& ignores, std::vector<std::string>& problems) {
    const std::string& name = type->FullName();
    // Identifier becomes part of class and file names, so a name that still holds other characters
    // would give source that does not compile.
    if (!IsIdentifier(Names::Identifier(type)))
      problems.push_back(name + ": the name does not make a C++ identifier (letters, digits, _)");
    // A framework type needs no mark, because its binding is taken from the framework's own
    // header.
    if (!IsFrameworkBound(type))
      if (std::string why = IncludeProblem(type); !why.empty())
        problems.push_back(name + ": " + why);
    // Uses the same selection as BuildNew, so with equal flags and ignores the check covers
    // exactly the members that would be written.
    for (const Fast2BuildMethod::Member& m :
         Fast2BuildMethod::GetMembers(type, serField, serProperty, ignores)) {
      const std::string where = name + "." + m.Name;
      if (!IsIdentifier(m.Name)) {
        problems.push_back(where + ": the member name is not a C++ identifier");
        // A member with an unusable name is reported for that alone; its type is not looked at.
        continue;
      }
      if (std::string why = Member(m.Type); !why.empty()) problems.push_back(where + ": " + why);
    }
  }

 private:
  // Why a member of type t cannot be bound; empty when it can.
  std::string Member(const Rt::Type* t) const {
    // The cases mirror the branches of SourceOf. A kind accepted here needs a branch there and,
    // where it uses another header, one in Includes::AddFor.
    switch (t->Kind()) {
      case Rt::TypeKind::Base:
        return {};
      case Rt::TypeKind::Enum:
        return Enum(t);
      case Rt::TypeKind::Array:
      case Rt::TypeKind::List:
        // Arrays and lists share the rule for their elements; only the place the element type is
        // read from differs.
        return Element(t->IsArray() ? t->ElementType() : t->GenericArguments()[0]);
      case Rt::TypeKind::Map:
        return Map(t);
      case Rt::TypeKind::Set:
      case Rt::TypeKind::Collection:
        return t->FullName() + " is a set or collection, which has no binding (use a List)";
      case Rt::TypeKind::Struct:
      case Rt::TypeKind::Class:
        return Record(t);
      default:
        return t->FullName() + " has no binding";
    }
  }

  std::string Enum(const Rt::Type* t) const {
    // The generated reader names the enumeration in ReadEnum<...>, so its header must be known
    // even though the value travels as a number.
    if (std::string why = IncludeProblem(t); !why.empty())
      return "enumeration " + t->FullName() + " " + why;
    return {};
  }

  // Looks one level deep: an array of arrays or a list of maps ends in the default case and is
  // refused.
  std::string Element(const Rt::Type* e) const {
    switch (e->Kind()) {
      case Rt::TypeKind::Base:
        return {};
      case Rt::TypeKind::Struct:
      case Rt::TypeKind::Class:
        return Record(e);
      case Rt::TypeKind::Enum:
        return "an array or list of an enumeration has no binding (hold the numbers, or wrap "
               "the value in a structure)";
      default:
        return "an array or list of " + e->FullName() +
               " has no binding (arrays and lists hold base kinds or records)";
    }
  }

  // Only MyDictionary passes, with a base kind as key. The value may be a base kind, a record, or
  // an array or list of either, so a map from an integer to a list of records is accepted once the
  // record has a binding.
  std::string Map(const Rt::Type* t) const {
    if (t->GenericTypeDefinition() == nullptr ||
        t->GenericTypeDefinition()->FullName() != kMyDictionary)
      return t->FullName() + " has no binding (maps are Net::System::MyDictionary)";
    const Rt::Type* key = t->GenericArguments()[0];
    const Rt::Type* value = t->GenericArguments()[1];
    if (key->Kind() != Rt::TypeKind::Base)
      return "a map key must be a base kind, not " + key->FullName();
    switch (value->Kind()) {
      case Rt::TypeKind::Base:
        return {};
      case Rt::TypeKind::Struct:
      case Rt::TypeKind::Class:
        return Record(value);
      case Rt::TypeKind::Array:
      case Rt::TypeKind::List:
        return Element(value->IsArray() ? value->ElementType() : value->GenericArguments()[0]);
      default:
        return "a map value of " + value->FullName() + " has no binding";
    }
  }

  std::string Record(const Rt::Type* r) const {
    // These two are refused before the other tests, so neither a listing nor a request in the same
    // run can let them through.
    if (r->FullName() == "System.Object") return "System.Object (any value) has no binding";
    if (r->FullName() == "System.TimeSpan") return "System.TimeSpan has no binding";
    if (IsFrameworkBound(r)) return {};
    // Compares descriptor addresses. This lets the types of one run refer to each other, or to
    // themselves, whatever their order in the list.
    if (std::find(requested_.begin(), requested_.end(), r) != requested_.end()) return {};
    // Generated by an earlier run into the same folder.
    if (!savePath_.empty() &&
        std::filesystem::exists(FilePath(savePath_, Names::Identifier(r) + "Bind")))
      return {};
    return r->FullName() +
           " has no binding: name it in the same run so that its binding is generated";
  }

  // Borrowed, as is the text behind savePath_: both must outlive the checker, which Check keeps as
  // a local.
  const std::vector<const Rt::Type*>& requested_;
  std::string_view savePath_;
};

// Headers in order of first need, each once.
class Includes {
 public:
  // self is the record whose own file is being generated; AddFor skips it so that the file does
  // not include itself. It stays null for map files and providers.
  explicit Includes(const Rt::Type* self = nullptr) : self_(self) {}

  // The linear search keeps the first position of a header, so the output is the same from run to
  // run. An empty header is dropped.
  void Add(std::string header) {
    if (!header.empty() && std::find(list_.begin(), list_.end(), header) == list_.end())
      list_.push_back(std::move(header));
  }
  // What a member of this type needs: an enumeration's header, the binding
  // header of a record (or of the records an array, list or map holds).
  void AddFor(const Rt::Type* type) {
    // Containers are unwrapped until an enumeration or record is reached: for a map from an
    // integer to a list of T, the integer adds nothing, the list leads to T, and T adds its
    // binding header. Base kinds match no branch.
    if (type->IsEnum()) {
      Add(IncludeOf(type));
    } else if (type->IsArray()) {
      AddFor(type->ElementType());
    } else if (type->IsGenericType()) {
      for (const Rt::Type* argument : type->GenericArguments()) AddFor(argument);
    } else if (IsRecord(type) && type != self_) {
      Add(BindHeader(type));
    }
  }
  std::string Text() const {
    std::string text;
    for (const auto& header : list_) text += "#include \"" + header + "\"\n";
    return text;
  }

 private:
  // Compared by address and not owned; null means no type is skipped.
  const Rt::Type* self_;
  std::vector<std::string> list_;
};

// The names a map type's bindings are made of.
struct MapNames {
  std::string keyType;    // C++ key type
  std::string valueType;  // C++ value type
  std::string bindType;   // binding of the values
  std::string bindName;   // the map binding's name
  // This view and the next point at string literals chosen in MapNamesOf, so they stay valid
  // however the struct is copied.
  std::string_view mapBind;
  std::string_view mapBindHeader;
};

// The one place where a map binding's name and parts are derived. BuildNew, BuildDictionary and
// the provider lines all go through it, which keeps the file name, the class name and the
// references to it equal.
MapNames MapNamesOf(const Rt::Type* map) {
  const Rt::Type* key = map->GenericArguments()[0];
  const Rt::Type* value = map->GenericArguments()[1];
  MapNames names;
  // The C++ arguments keep how the map holds its values (by value or through
  // a shared pointer), which the descriptors of the arguments do not.
  const std::vector<std::string> cpp = Names::TemplateArguments(Names::SourceName(map));
  // Falls back to the names of the argument descriptors when the C++ spelling does not yield two
  // template arguments.
  names.keyType = cpp.size() >= 2 ? cpp[0] : Names::SourceName(key);
  names.valueType = cpp.size() >= 2 ? cpp[1] : Names::SourceName(value);
  std::string valueName;
  // One type argument is taken to mean a list. A list of Vector3 gives the valueName
  // VentorEngineVector3GenericBind, which is also the binding used; for base items valueName
  // serves only the map's own name, and the binding is BaseArrayBind<...> or BaseListBind<...>.
  if (value->IsArray() || value->GenericArguments().size() == 1) {
    const Rt::Type* item = value->IsArray() ? value->ElementType() : value->GenericArguments()[0];
    const std::string suffix = value->IsArray() ? "ArrayBind" : "GenericBind";
    valueName = Names::Identifier(item) + suffix;
    names.bindType = IsRecord(item) ? valueName
                                    : (value->IsArray() ? "BaseArrayBind<" : "BaseListBind<") +
                                          Names::SourceName(item) + ">";
  } else if (IsRecord(value)) {
    valueName = Names::Identifier(value) + "Bind";
    names.bindType = valueName;
  } else {
    valueName = Names::Identifier(value);
    names.bindType = "BaseBind<" + Names::SourceName(value) + ">";
  }
  // Both key and value go into the name, and the value's suffix (ArrayBind, GenericBind or Bind)
  // keeps maps to an array of T, a list of T and T itself apart, so they get separate files.
  names.bindName = "Dictionary_" + Names::Identifier(key) + "_" + valueName + "_Bind";
  const bool mine = map->GenericTypeDefinition() != nullptr &&
                    map->GenericTypeDefinition()->FullName() == kMyDictionary;
  // Check admits only MyDictionary; the other choice serves maps handed straight to
  // BuildDictionary.
  names.mapBind = mine ? "MyDictionaryBind" : "DictionaryBind";
  names.mapBindHeader =
      mine ? "serialization/MyDictionaryBind.h" : "serialization/DictionaryBind.h";
  return names;
}

// Pieces of the binding template.
enum Piece : std::size_t {
  // The values index the result of splitting the template at "{Split}", so they must follow the
  // order of its pieces. kWriteStruct comes after kTail and reaches the output only through a
  // member that selects it.
  kHead = 0,
  kWriteStream = 1,
  kWriteBind = 2,
  kWriteMap = 3,
  kMiddle = 4,
  kReadStream = 5,
  kReadBind = 6,
  kReadMap = 7,
  kTail = 8,
  kWriteStruct = 9,
  // Ten pieces means nine "{Split}" markers; BuildNew throws if the template yields any other
  // number.
  kPieceCount = 10,
};

// How one member is written and read.
struct MemberSource {
  std::string value;     // reads the member of `value`
  std::string fallback;  // reads the member of `defaults`
  std::string store;     // stores `item` into it
  // These defaults suit members handled by a Read... function; SourceOf changes them for records,
  // containers of records, and maps.
  Piece write = kWriteStream;
  Piece read = kReadStream;
  // A C++ expression for the generated code: the member is written when it is true.
  std::string condition;
  // Filled for stream reads, while bindType is filled for reads through a binding; each member
  // uses one of the two and leaves the other empty.
  std::string readType;
  std::string bindType;
  // Filled only when write is kWriteMap; otherwise its names are empty and the map markers have
  // nothing to insert.
  MapNames map;
};

// Turns a member into C++ fragments. A numeric field x gives "value.x", the condition "value.x !=
// defaults.x" and a store through Fast2Access::Assign; a property P is read as "value.P()" and
// stored as "value.P(std::move(item));". With floats the comparison leaves out -0.0 when the
// default is 0 and writes a NaN, as a NaN differs from everything.
MemberSource SourceOf(const Fast2BuildMethod::Member& m) {
  MemberSource s;
  const std::string access = m.Name + (m.IsProperty ? "()" : "");
  const std::string value = "value." + access;
  // What a default-constructed value holds there: the reader starts from it,
  // so a member equal to it may be left out and any other must be written.
  const std::string fallback = "defaults." + access;
  s.value = value;
  s.fallback = fallback;
  s.store = m.IsProperty ? "value." + m.Name + "(std::move(item));"
                         : "Net::Serialize::Fast2Access::Assign(" + value + ", std::move(item));";
  const std::string notNull = "!Net::Serialize::Fast2Access::IsNull(" + value + ")";
  const std::string code(Rt::TypeCodeName(m.TypeCode));
  // Tested before the primitive branches so that dates are compared by Ticks alone, whatever
  // IsPrimitive says of them.
  if (m.TypeCode == Rt::TypeCode::DateTime) {
    s.condition = value + ".Ticks != " + fallback + ".Ticks";
    s.readType = "Read" + code;
  } else if (m.IsPrimitive && m.IsEnum) {
    s.condition = value + " != " + fallback;
    // An enumeration needs its C++ type as a template argument, so it has to be separated from
    // plain primitives, whose reader is named from the type code alone.
    s.readType = "ReadEnum<" + Names::SourceName(m.Type) + ">";
  } else if (m.IsPrimitive) {
    // Booleans, numbers, decimals and strings: for a zero default this is
    // exactly "true", "not 0" and "not empty".
    s.condition = value + " != " + fallback;
    s.readType = "Read" + code;
  } else if (m.IsArray || (m.IsGenericType && m.ItemType1 == nullptr)) {
    // Left out only when IsNull holds; the number of elements plays no part in the condition.
    s.condition = notNull;
    // Records go through their ArrayBind or GenericBind; other elements have a reader named from
    // the type code, ending in Array or List, and keep the stream pieces.
    if (IsRecord(m.ItemType)) {
      s.write = kWriteBind;
      s.read = kReadBind;
      s.bindType = Names::Identifier(m.ItemType) + (m.IsArray ? "ArrayBind" : "GenericBind");
    } else {
      s.readType = "Read" + std::string(Rt::TypeCodeName(m.ItemType->Code())) +
                   (m.IsArray ? "Array" : "List");
    }
  } else if (m.IsGenericType) {
    s.condition = notNull;
    s.write = kWriteMap;
    s.read = kReadMap;
    s.map = MapNamesOf(m.Type);
    s.bindType = s.map.bindType;
  } else {
    // Classes and structures are written by different pieces but read by the same one.
    s.write = m.Type->IsClass() ? kWriteBind : kWriteStruct;
    s.read = kReadBind;
    s.condition = notNull;
    s.bindType = Names::Identifier(m.Type) + "Bind";
  }
  return s;
}

// Binary mode keeps line ends as generated on every platform. The stream does not create folders,
// so a missing one ends in the first exception.
void WriteText(const std::string& path, const std::string& text, bool append) {
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!out) throw Rt::IOException("Could not open the file '" + path + "'.");
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so the test after it also catches a write that fails only then,
  // such as on a full disk.
  out.close();
  if (!out) throw Rt::IOException("Could not write the file '" + path + "'.");
}

// The provider's lines for one type, and the header they need: a map with
// its map binding; any other type with its binding, its array's and its
// list's.
std::string ProviderLines(const Rt::Type* type, Includes& includes) {
  std::string lines;
  const auto line = [&lines](const std::string& served, const std::string& bind,
                             const std::string& name) {
    lines += Filled(detail::kFast2ProviderLine,
                    {{"{TYPE}", served}, {"{BINDTYPE}", bind}, {"{BINDNAME}", name}});
  };
  if (IsMap(type)) {
    const std::string name = Fast2BuildMethod::GetDictionaryBindTypeName(type);
    // Map bindings are generated files, so the header is named as a sibling, without the
    // "serialization/" prefix.
    includes.Add(name + std::string(Fast2BuildMethod::FileExtension));
    line(Names::SourceName(type), name, name);
    return lines;
  }
  includes.Add(BindHeader(type));
  const std::string source = Names::SourceName(type);
  const std::string n = Names::Identifier(type);
  // Qualified: the provider's namespace may be the game's own.
  line(source, "Binding::" + n + "Bind", "Binding." + n + "Bind");
  // The three lines name what Build, BuildArray and BuildGeneric each generate, so a type listed
  // here needs all three in its header. For Vector3 they are VentorEngineVector3Bind,
  // VentorEngineVector3ArrayBind and VentorEngineVector3GenericBind.
  line("std::vector<" + source + ">", "Binding::" + n + "ArrayBind", "Binding." + n + "ArrayBind");
  line("Net::Rt::List<" + source + ">", "Binding::" + n + "GenericBind",
       "Binding." + n + "GenericBind");
  return lines;
}

// A provider whose constructor runs `body` (statements adding to `list`).
// The provider is the class `name` ("Ns::Class", at least one namespace).
std::string ProviderSource(const std::string& head, const std::string& body,
                           std::int32_t sortingOrder, std::string_view name) {
  // "Game::Net::Provider" is cut into "Game::Net" and "Provider". The name must contain "::",
  // because without it rfind gives npos and the second substr would start in the wrong place;
  // BuildBindingType checks this first and DynamicBuild passes a fixed name.
  const std::size_t cut = name.rfind("::");
  const std::string ns(name.substr(0, cut));
  const std::string cls(name.substr(cut + 2));
  // The body goes between the filled head and tail untouched, so nothing in it is treated as a
  // marker of these templates.
  return Filled(detail::kFast2ProviderHead,
                {{"{INCLUDES}", head}, {"{NAMESPACE}", ns}, {"{CLASS}", cls}}) +
         body +
         Filled(detail::kFast2ProviderTail,
                {{"{SORTINGORDER}", std::to_string(sortingOrder)}, {"{NAMESPACE}", ns}});
}

// DynamicBuild's units: each type's unit adds its pairs through a function
// of its own, and the provider unit calls them in order, so the provider
// unit needs none of the bindings' headers and the units compile side by
// side.
std::string DynamicAdderName(const Rt::Type* type) {
  // The unit's definition and the provider unit's declaration and call all take the name from
  // here; they meet only at link time, so a difference would not show up when each unit is
  // compiled.
  return "NetFast2Bindings_" + Names::Identifier(type);
}

std::string DynamicUnit(const Rt::Type* type) {
  Includes includes;
  // Must run before includes.Text(), because building the lines is what collects the headers. As a
  // separate statement it does not depend on the order in which arguments are evaluated.
  const std::string lines = ProviderLines(type, includes);
  return Filled(
      detail::kFast2DynamicUnit,
      {{"{INCLUDES}", includes.Text()}, {"{ADDER}", DynamicAdderName(type)}, {"{LINES}", lines}});
}

// What DynamicBuild loaded: the libraries, kept for the life of the
// process (bindings made from them may still be held), and the provider
// the registry currently applies.
struct DynamicState {
  // Guards the two fields below and is held for the whole of a build, so concurrent DynamicBuild
  // calls run one after another.
  std::mutex lock;
  std::vector<std::shared_ptr<Os::CodeModule>> modules;
  // Shares ownership with its library's entry in modules; null before the first successful build
  // and after a failed registration.
  std::shared_ptr<const IBindingType> provider;
};

DynamicState& Dynamic() {
  static DynamicState* state = new DynamicState();  // never destroyed: code stays mapped
  return *state;
}

// Logs a failed build's errors and keeps its folder (sources, compiler
// logs) for reading; a successful build's folder goes.
void KeepForReading(Fast2Compiler& compiler, const std::vector<std::string>& errors) {
  compiler.Keep();
  Event::NDebug::LogError("编译错误：");
  for (const auto& error : errors) Event::NDebug::LogError(error);
  Event::NDebug::LogError("DynamicBuild: the generated sources and compiler logs are kept in " +
                          compiler.Folder());
}

// The option presets below C++20 cannot compile the framework's headers.
bool CompilesTheFramework(std::string_view language) {
  // Matches endings so that the c++ and gnu++ spellings both count. Of the nine presets, indexes
  // 0, 1 and 8 pass.
  return language.ends_with("++20") || language.ends_with("++2a") || language.ends_with("++2b") ||
         language.ends_with("++23");
}

}  // namespace

// The order of the result is part of the data format: fields first, then properties, each in the
// order of Members(), and BuildNew turns the index into a bit position. Changing the flags, the
// ignores or the declaration order therefore moves the bits, and data written before no longer
// matches the new reader.
std::vector<Fast2BuildMethod::Member> Fast2BuildMethod::GetMembers(
    const Rt::Type* type, bool serField, bool serProperty,
    const std::vector<std::string>& ignores) {
  if (type == nullptr) throw Rt::ArgumentNullException("type");
  // Ignored names are compared exactly and without the type's name, so one entry covers a field or
  // a property of that name on any type it is used with.
  const auto taken = [&](const Rt::Member& m) {
    return m.IsPublic() && !m.HasMark(kNonSerialized) &&
           std::find(ignores.begin(), ignores.end(), m.Name()) == ignores.end();
  };
  std::vector<Member> members;
  const auto add = [&members](const Rt::Member& m) {
    Member d;
    const Rt::Type* t = m.MemberType();
    d.Name = m.Name();
    d.IsPrimitive = t->IsPrimitive();
    d.IsEnum = t->IsEnum();
    d.IsArray = t->IsArray();
    d.IsGenericType = t->IsGenericType();
    d.Type = t;
    d.TypeCode = t->Code();
    if (t->IsArray()) {
      d.ItemType = t->ElementType();
    } else if (t->IsGenericType()) {
      d.ItemType = t->GenericArguments()[0];
      // ItemType1 stays null for a one-argument generic; SourceOf and BuildNew take that to mean a
      // list, and a value there to mean a map.
      if (t->GenericArguments().size() == 2) d.ItemType1 = t->GenericArguments()[1];
    }
    d.IsProperty = m.IsProperty();
    members.push_back(std::move(d));
  };
  if (serField)
    for (const Rt::Member& m : type->Members())
      if (m.IsField() && taken(m)) add(m);
  // A property needs both accessors, since the generated writer calls one and the reader the
  // other.
  if (serProperty)
    for (const Rt::Member& m : type->Members())
      if (m.IsProperty() && m.CanRead() && m.CanWrite() && taken(m)) add(m);
  return members;
}

// Collects the problems of all the types instead of stopping at the first; an empty result means
// none was found, and a null type throws. Build and DynamicBuild do not call it, so a caller that
// wants readable reasons runs it beforehand.
std::vector<std::string> Fast2BuildMethod::Check(const std::vector<const Rt::Type*>& types,
                                                 bool serField, bool serProperty,
                                                 const std::vector<std::string>& ignores,
                                                 std::string_view savePath) {
  std::vector<std::string> problems;
  Checker checker(types, savePath);
  for (const Rt::Type* type : types) {
    if (type == nullptr) throw Rt::ArgumentNullException("types");
    checker.CheckType(type, serField, serProperty, ignores, problems);
  }
  return problems;
}

// Returns the text of the type's own binding. Its side effects concern map members only: each
// one's binding file is written when savePath is given, and its type is added to types when that
// is not null.
std::string Fast2BuildMethod::BuildNew(const Rt::Type* type, bool serField, bool serProperty,
                                       const std::vector<std::string>& ignores,
                                       std::string_view savePath, Fast2TypeSet* types) {
  const std::vector<Member> members = GetMembers(type, serField, serProperty, ignores);
  const int n = static_cast<int>(members.size());
  // The number of mask bytes, one bit per member: 8 members give 7 / 8 + 1 = 1 and 9 give 8 / 8 +
  // 1 = 2. With none, -1 / 8 truncates to 0 and the result is 1; this depends on n being signed.
  const std::string size = std::to_string((n - 1) / 8 + 1);

  Includes includes(type);
  // Added before anything else, so the type's own header is the first of the collected ones.
  includes.Add(IncludeOf(type));
  std::vector<MemberSource> sources;
  for (const Member& m : members) {
    sources.push_back(SourceOf(m));
    includes.AddFor(m.Type);
    if (sources.back().write == kWriteMap)
      includes.Add(std::string(sources.back().map.mapBindHeader));
  }

  // Values common to the whole type are filled in before the split, so every piece has them; the
  // markers that depend on a member stay until fill runs.
  const std::string text =
      Filled(detail::kFast2BindTemplate, {{"{TYPENAME}", Names::Identifier(type)},
                                          {"{TYPE}", Names::SourceName(type)},
                                          {"{SIZE}", size},
                                          {"{INCLUDES}", includes.Text()}});
  const std::vector<std::string> pieces = Split(text, "{Split}");
  if (pieces.size() != kPieceCount)
    throw Rt::InvalidOperationException("the binding template has lost a piece");

  // The index becomes a byte and a position counted from 1: member 0 is byte 0, position 1; member
  // 7 is byte 0, position 8; member 8 is byte 1, position 1. Write and read pieces both get their
  // numbers here, which keeps the two sides in agreement.
  const auto fill = [&](Piece piece, int i) {
    const Member& m = members[static_cast<std::size_t>(i)];
    const MemberSource& s = sources[static_cast<std::size_t>(i)];
    return Filled(pieces[piece], {{"{BITPOS}", std::to_string(i / 8)},
                                  {"{FIELDINDEX}", std::to_string(i % 8 + 1)},
                                  {"{FIELDNAME}", m.Name},
                                  {"{Condition}", s.condition},
                                  {"{READTYPE}", s.readType},
                                  {"{BINDTYPE}", s.bindType},
                                  {"{MAPBIND}", s.map.mapBind},
                                  {"{KEYTYPE}", s.map.keyType},
                                  {"{VALUETYPE}", s.map.valueType},
                                  {"{VALUE}", s.value},
                                  {"{DEFAULT}", s.fallback},
                                  {"{STORE}", s.store}});
  };

  std::string out = pieces[kHead];
  // Both loops run in member order, so values are read back in the order they were written.
  for (int i = 0; i < n; ++i) out += fill(sources[static_cast<std::size_t>(i)].write, i);
  out += pieces[kMiddle];
  for (int i = 0; i < n; ++i) out += fill(sources[static_cast<std::size_t>(i)].read, i);
  out += pieces[kTail];

  for (const Member& m : members) {
    // Repeats the test by which SourceOf recognises a map: generic, with a second item type.
    if (!m.IsGenericType || m.ItemType1 == nullptr) continue;
    std::string fileTypeName;
    const std::string map = BuildDictionary(m.Type, fileTypeName);
    // Replaces the file, so two members of the same map type simply write the same text twice.
    if (!savePath.empty()) WriteText(FilePath(savePath, fileTypeName), map, false);
    if (types != nullptr) types->Add(m.Type);
  }
  return out;
}

std::string Fast2BuildMethod::BuildArray(const Rt::Type* type) {
  const std::string n = Names::Identifier(type);
  // The text refers to the record's Bind class without defining it, so it has to follow BuildNew's
  // text in the same header.
  return Filled(
      detail::kFast2ArrayTemplate,
      {{"{TYPENAME}", n}, {"{TYPE}", Names::SourceName(type)}, {"{BINDTYPE}", n + "Bind"}});
}

std::string Fast2BuildMethod::BuildGeneric(const Rt::Type* type) {
  const std::string n = Names::Identifier(type);
  // Depends on the record's Bind class in the same way as the array binding.
  return Filled(
      detail::kFast2GenericTemplate,
      {{"{TYPENAME}", n}, {"{TYPE}", Names::SourceName(type)}, {"{BINDTYPE}", n + "Bind"}});
}

void Fast2BuildMethod::Build(const Rt::Type* type, std::string_view savePath) {
  Build(type, savePath, true, true, {}, nullptr);
}

void Fast2BuildMethod::Build(const Rt::Type* type, std::string_view savePath, bool serField,
                             bool serProperty, const std::vector<std::string>& ignores,
                             Fast2TypeSet* types) {
  // The text is complete before the type's file is opened, so an exception from BuildNew leaves an
  // existing file as it was, though map files may already have been written.
  const std::string text = BuildNew(type, serField, serProperty, ignores, savePath, types);
  WriteText(FilePath(savePath, Names::Identifier(type) + "Bind"), text, false);
}

void Fast2BuildMethod::BuildArray(const Rt::Type* type, std::string_view savePath) {
  // Appends to the file Build made. Running it again without a new Build would define the class
  // twice.
  WriteText(FilePath(savePath, Names::Identifier(type) + "Bind"), BuildArray(type), true);
}

void Fast2BuildMethod::BuildGeneric(const Rt::Type* type, std::string_view savePath) {
  // Appends like the array version; the two may run in either order once Build has run.
  WriteText(FilePath(savePath, Names::Identifier(type) + "Bind"), BuildGeneric(type), true);
}

// Returns the text and sets fileTypeName to the binding's name, without folder or extension;
// saving it is left to the caller.
std::string Fast2BuildMethod::BuildDictionary(const Rt::Type* mapType, std::string& fileTypeName) {
  if (mapType == nullptr || !IsMap(mapType))
    throw Rt::ArgumentException("not a map type", "mapType");
  const MapNames names = MapNamesOf(mapType);
  fileTypeName = names.bindName;
  Includes includes;
  // Visits key and value, which adds the binding header of a record value or of the records inside
  // an array or list value.
  includes.AddFor(mapType);
  return Filled(detail::kFast2DictionaryTemplate, {{"{TYPENAME}", names.bindName},
                                                   {"{TYPE}", Names::SourceName(mapType)},
                                                   {"{MAPBINDHEADER}", names.mapBindHeader},
                                                   {"{MAPBIND}", names.mapBind},
                                                   {"{KEYTYPE}", names.keyType},
                                                   {"{VALUETYPE}", names.valueType},
                                                   {"{BINDTYPE}", names.bindType},
                                                   {"{INCLUDES}", includes.Text()}});
}

std::string Fast2BuildMethod::GetDictionaryBindTypeName(const Rt::Type* mapType) {
  if (mapType == nullptr || !IsMap(mapType))
    throw Rt::ArgumentException("not a map type", "mapType");
  return MapNamesOf(mapType).bindName;
}

// "Game::Provider" passes. "Provider" has a single part, "::Provider" begins with an empty one,
// and "Game::BindingType" ends in the reserved name, so those three are refused.
bool Fast2BuildMethod::IsProviderName(std::string_view name) {
  const std::vector<std::string> parts = Split(name, "::");
  if (parts.size() < 2) return false;
  return std::all_of(parts.begin(), parts.end(),
                     [](const std::string& part) { return IsIdentifier(part); }) &&
         parts.back() != "BindingType";
}

// The file is called BindingType whatever the provider's name. The name is checked before anything
// is written.
void Fast2BuildMethod::BuildBindingType(const Fast2TypeSet& types, std::string_view savePath,
                                        std::string_view providerName) {
  if (!IsProviderName(providerName))
    throw Rt::ArgumentException(
        "not a provider name of the form Namespace::Class (and not "
        "BindingType, the framework's): " +
            std::string(providerName),
        "providerName");
  Includes includes;
  std::string body;
  // Has to finish before includes.Text() is read below, as ProviderLines adds the headers on the
  // way.
  for (const Rt::Type* type : ArrayExtend::ToArray(types)) body += ProviderLines(type, includes);
  WriteText(FilePath(savePath, "BindingType"),
            ProviderSource(includes.Text(), body, 1, providerName), false);
}

// DynamicBuild takes an index into this table, and its error message names 0, 1 and 8, so
// reordering entries changes what callers get. The array is static, so the returned reference
// stays valid.
const std::array<std::string_view, 9>& Fast2BuildMethod::CompilerOptions() {
  static constexpr std::array<std::string_view, 9> kOptions = {
      "-std=c++2b", "-std=c++20", "-std=c++98",   "-std=c++03",  "-std=c++11",
      "-std=c++14", "-std=c++17", "-std=gnu++17", "-std=gnu++20"};
  return kOptions;
}

bool Fast2BuildMethod::DynamicBuild(const std::vector<const Rt::Type*>& types) {
  // Index 0 is -std=c++2b.
  return DynamicBuild(0, types);
}

// Unusable arguments or a process without exported symbols throw before anything is built. A
// failed compile or load is logged and returns false, with the provider in use left in place. An
// exception from registering the new bindings is passed on after they have been removed again.
bool Fast2BuildMethod::DynamicBuild(int compilerOptionsIndex,
                                    const std::vector<const Rt::Type*>& types) {
  if (compilerOptionsIndex < 0 ||
      compilerOptionsIndex >= static_cast<int>(CompilerOptions().size()))
    throw Rt::IndexOutOfRangeException("Index was outside the bounds of the array.");
  const std::string_view language =
      CompilerOptions()[static_cast<std::size_t>(compilerOptionsIndex)];
  if (!CompilesTheFramework(language))
    throw Rt::NotSupportedException(
        "compiler option " + std::string(language) +
        " cannot compile the framework's headers, which need C++20: use 0 (-std=c++2b), "
        "1 (-std=c++20) or 8 (-std=gnu++20)");
  for (const Rt::Type* type : types)
    if (type == nullptr) throw Rt::ArgumentNullException("types");
  // The mangled name of Net::Serialize::NetConvertFast2::Init(), looked up as a sample: if the
  // process exports it, the loaded library is expected to find the other symbols it needs too.
  if (!Fast2Compiler::HostExports("_ZN3Net9Serialize15NetConvertFast24InitEv"))
    throw Rt::InvalidOperationException(
        "DynamicBuild: this process does not export its symbols, which the compiled bindings "
        "bind to; link it with -rdynamic (CMake: ENABLE_EXPORTS ON)");

  DynamicState& state = Dynamic();
  // Held until return, compilation included, so a second caller waits for the whole build.
  std::lock_guard lock(state.lock);
  Fast2Compiler compiler;
  std::vector<std::string> units;
  std::string declarations;
  std::string calls;
  for (const Rt::Type* type : types) {
    const std::string n = Names::Identifier(type) + "Bind";
    // The three texts go into the header in one write, the record's binding first because the
    // other two refer to it. Passing the compiler's folder puts the files of map members beside
    // it, where includes by bare name find them.
    compiler.WriteFile(n + std::string(FileExtension),
                       BuildNew(type, true, true, {}, compiler.Folder(), nullptr) +
                           BuildArray(type) + BuildGeneric(type));
    compiler.WriteFile(n + ".cpp", DynamicUnit(type));
    units.push_back(n + ".cpp");
    declarations += "void " + DynamicAdderName(type) + "(Net::Serialize::BindTypeList& list);\n";
    calls += "    " + DynamicAdderName(type) + "(list);\n";
  }
  // Applied after every other provider, so the types follow everything the
  // rebuild registers, as explicit registrations after it would.
  declarations = "namespace Binding {\n" + declarations + "}  // namespace Binding\n";
  // The declarations take the place of the includes: the provider unit needs only the adders'
  // signatures.
  compiler.WriteFile("BindingType.cpp",
                     ProviderSource(declarations, calls, INT32_MAX, "Binding::DynamicBindingType") +
                         std::string(detail::kFast2DynamicEntry));
  units.push_back("BindingType.cpp");

  if (!compiler.Compile(units, language)) {
    KeepForReading(compiler, compiler.Errors());
    return false;
  }
  const IBindingType* loaded = nullptr;
  std::shared_ptr<Os::CodeModule> module;
  try {
    // Fills loaded with the provider that lives inside the library, so it is valid only while
    // module is held.
    module = Os::CodeModule::LoadFromBytes("Fast2Bindings", compiler.Image(), &loaded);
  } catch (const std::exception& e) {
    KeepForReading(compiler, {Rt::Describe(e)});
    return false;
  }
  // Stored before registration, so the library stays loaded even if Init throws below.
  state.modules.push_back(module);
  // The aliasing constructor: it points at loaded but shares module's reference count, so whoever
  // holds the provider also keeps its code mapped.
  const std::shared_ptr<const IBindingType> provider(module, loaded);

  // The former provider leaves the registry before the new one enters, so at most one dynamic
  // provider is registered. Its library stays in modules, because bindings from it may still be in
  // use.
  if (state.provider) NetConvertFast2::RemoveProvider(state.provider);
  state.provider = provider;
  NetConvertFast2::AddProvider(provider);
  try {
    NetConvertFast2::Init();
  } catch (...) {
    // Takes the new provider out and rebuilds the registry without it before rethrowing. The
    // former dynamic provider was removed above and is not put back, so state.provider ends up
    // null.
    NetConvertFast2::RemoveProvider(provider);
    state.provider.reset();
    NetConvertFast2::Init();
    throw;
  }
  Event::NDebug::Log("编译成功");
  return true;
}

}  // namespace Net::Serialize
