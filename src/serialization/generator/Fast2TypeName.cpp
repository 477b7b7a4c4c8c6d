/*
 * Derives the generator's names from type descriptors: an identifier for naming bindings and a C++
 * spelling for use in generated source. SourceName tries the fixed table of base kinds first and
 * otherwise demangles the descriptor's C++ type, tidying the text. TemplateArguments works on such
 * a spelling alone and needs no descriptor. Nothing is kept between calls.
 */
#include "serialization/generator/Fast2TypeName.h"

#include "platform/runtime/CppTypeName.h"
#include "platform/runtime/Exceptions.h"
#include "serialization/generator/internal/Fast2Templates.h"

namespace Net::Serialize {
namespace {

std::string_view BaseSourceName(Rt::TypeCode code) {
  switch (code) {
    case Rt::TypeCode::Boolean:
      return "bool";
    case Rt::TypeCode::Char:
      return "char16_t";
    case Rt::TypeCode::SByte:
      return "std::int8_t";
    case Rt::TypeCode::Byte:
      return "std::uint8_t";
    case Rt::TypeCode::Int16:
      return "std::int16_t";
    case Rt::TypeCode::UInt16:
      return "std::uint16_t";
    case Rt::TypeCode::Int32:
      return "std::int32_t";
    case Rt::TypeCode::UInt32:
      return "std::uint32_t";
    case Rt::TypeCode::Int64:
      return "std::int64_t";
    case Rt::TypeCode::UInt64:
      return "std::uint64_t";
    case Rt::TypeCode::Single:
      return "float";
    case Rt::TypeCode::Double:
      return "double";
    case Rt::TypeCode::Decimal:
      return "Net::Rt::Decimal";
    case Rt::TypeCode::DateTime:
      return "Net::Rt::DateTime";
    case Rt::TypeCode::String:
      return "std::string";
    // An empty name tells SourceName to fall back on the descriptor's C++ type.
    default:
      return {};
  }
}

std::string Demangle(const std::type_info& cpp) {
  std::string name = Rt::CppTypeName(cpp);
  // The library's own spelling of text inside template arguments.
  detail::ReplaceAll(
      name, "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >",
      "std::string");
  // Must follow the replacement above, which leaves "<int, std::string >" from the long form; this
  // closes the gap to give "<int, std::string>".
  detail::ReplaceAll(name, "std::string >", "std::string>");
  return name;
}

// The result views the caller's text, so it must be copied before that text goes;
// TemplateArguments does so through emplace_back.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string Fast2TypeName::Identifier(const Rt::Type* type) {
  std::string id;
  for (char c : type->FullName())
    if (c != '.' && c != '+') id.push_back(c);
  return id;
}

std::string Fast2TypeName::SourceName(const Rt::Type* type) {
  if (type->Kind() == Rt::TypeKind::Base) {
    const std::string_view name = BaseSourceName(type->Code());
    if (!name.empty()) return std::string(name);
  }
  if (type->CppType() == nullptr)
    throw Rt::ArgumentException("no C++ type stands for " + type->FullName(), "type");
  return Demangle(*type->CppType());
}

std::vector<std::string> Fast2TypeName::TemplateArguments(std::string_view sourceName) {
  std::vector<std::string> arguments;
  const std::size_t open = sourceName.find('<');
  if (open == std::string_view::npos) return arguments;
  // Depth counts brackets opened inside the outer pair. In "A<int, B<c, d> >" the first comma is
  // at depth 0 and ends "int", the inner one is at depth 1 and is skipped, and the last ">" is
  // back at 0 and ends "B<c, d>".
  int depth = 0;
  std::size_t start = open + 1;
  for (std::size_t i = open + 1; i < sourceName.size(); ++i) {
    const char c = sourceName[i];
    // Round and square brackets count too, so the comma in "F<void (int, int)>" does not split the
    // argument.
    if (c == '<' || c == '(' || c == '[') {
      ++depth;
    } else if (c == ')' || c == ']') {
      --depth;
    } else if (c == '>') {
      if (depth == 0) {
        arguments.emplace_back(Trim(sourceName.substr(start, i - start)));
        // Text after the matching ">" is ignored. "A<>" yields one empty argument, not an empty
        // list.
        break;
      }
      --depth;
    } else if (c == ',' && depth == 0) {
      arguments.emplace_back(Trim(sourceName.substr(start, i - start)));
      start = i + 1;
    }
  }
  return arguments;
}

}  // namespace Net::Serialize
