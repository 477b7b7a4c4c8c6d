#include "core/helpers/RowFilter.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "core/helpers/DataRow.h"
#include "core/helpers/DataTable.h"
#include "core/helpers/internal/TextParse.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/InputLimits.h"

namespace Net::Config {
namespace {

bool IsNameStart(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 0x80;
}

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// Recursive descent over the grammar in the header; builds nodes_ bottom up.
class RowFilter::Parser {
 public:
  Parser(std::string_view text, const DataTable& table, std::vector<Node>& nodes)
      : text_(text), table_(table), nodes_(nodes) {}

  std::size_t Parse() {
    std::size_t root = Expression(0);
    SkipSpace();
    if (pos_ < text_.size()) Fail("unexpected text");
    return root;
  }

 private:
  std::size_t Expression(int depth) { return Chain(Kind::Or, "OR", depth); }

  // operand { keyword operand }, kept flat so long chains do not nest.
  std::size_t Chain(Kind kind, std::string_view keyword, int depth) {
    std::size_t first = kind == Kind::Or ? Chain(Kind::And, "AND", depth) : Factor(depth);
    if (!PeekKeyword(keyword)) return first;
    Node chain;
    chain.kind = kind;
    chain.operands.push_back(first);
    while (TakeKeyword(keyword))
      chain.operands.push_back(kind == Kind::Or ? Chain(Kind::And, "AND", depth) : Factor(depth));
    return Add(std::move(chain));
  }

  std::size_t Factor(int depth) {
    SkipSpace();
    if (TakeKeyword("NOT")) {
      Deeper(depth);
      Node node;
      node.kind = Kind::Not;
      node.operands.push_back(Factor(depth + 1));
      return Add(std::move(node));
    }
    if (pos_ < text_.size() && text_[pos_] == '(') {
      Deeper(depth);
      ++pos_;
      std::size_t inner = Expression(depth + 1);
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != ')') Fail("\")\" expected");
      ++pos_;
      return inner;
    }
    return Comparison();
  }

  std::size_t Comparison() {
    Node node;
    std::size_t at = pos_;
    std::string name = Column();
    auto column = table_.ColumnIndex(name);
    if (!column) {
      pos_ = at;
      Fail(Rt::Format("cannot find column [{0}]", name));
    }
    node.column = *column;
    node.op = Operator();
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == '\'') {
      node.isText = true;
      node.text = Quoted();
    } else {
      node.number = NumberLiteral();
    }
    return Add(std::move(node));
  }

  std::string Column() {
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == '[') {
      std::size_t end = text_.find(']', pos_ + 1);
      if (end == std::string_view::npos) Fail("\"]\" expected");
      std::string name(text_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = end + 1;
      return name;
    }
    if (pos_ >= text_.size() || !IsNameStart(text_[pos_])) Fail("column name expected");
    std::size_t start = pos_;
    while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  Op Operator() {
    SkipSpace();
    auto next = [&](char c) { return pos_ + 1 < text_.size() && text_[pos_ + 1] == c; };
    if (pos_ < text_.size()) {
      switch (text_[pos_]) {
        case '=':
          pos_ += 1;
          return Op::Equal;
        case '<':
          if (next('>')) {
            pos_ += 2;
            return Op::NotEqual;
          }
          if (next('=')) {
            pos_ += 2;
            return Op::LessEqual;
          }
          pos_ += 1;
          return Op::Less;
        case '>':
          if (next('=')) {
            pos_ += 2;
            return Op::GreaterEqual;
          }
          pos_ += 1;
          return Op::Greater;
        default:
          break;
      }
    }
    Fail("comparison operator expected");
  }

  std::string Quoted() {
    std::string text;
    for (std::size_t i = pos_ + 1; i < text_.size(); ++i) {
      if (text_[i] != '\'') {
        text += text_[i];
      } else if (i + 1 < text_.size() && text_[i + 1] == '\'') {
        text += '\'';
        ++i;
      } else {
        pos_ = i + 1;
        return text;
      }
    }
    Fail("unterminated text");
  }

  Number NumberLiteral() {
    std::size_t start = pos_;
    std::size_t i = pos_;
    if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
    std::size_t digits = i;
    while (i < text_.size() && IsDigit(text_[i])) ++i;
    if (i == digits) Fail("number or quoted text expected");
    if (i < text_.size() && text_[i] == '.') {
      std::size_t fraction = ++i;
      while (i < text_.size() && IsDigit(text_[i])) ++i;
      if (i == fraction) Fail("digits expected after \".\"");
    }
    if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
      ++i;
      if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
      std::size_t exponent = i;
      while (i < text_.size() && IsDigit(text_[i])) ++i;
      if (i == exponent) Fail("digits expected in the exponent");
    }
    if (i < text_.size() && IsNameChar(text_[i])) Fail("malformed number");
    Number number;
    if (!ReadNumber(text_.substr(start, i - start), number) || !std::isfinite(number.real))
      Fail("number out of range");
    pos_ = i;
    return number;
  }

  void SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\n'))
      ++pos_;
  }

  // The keyword at the cursor as a whole word, without taking it.
  bool PeekKeyword(std::string_view keyword) {
    SkipSpace();
    std::size_t end = pos_;
    while (end < text_.size() && IsNameChar(text_[end])) ++end;
    return SameWord(text_.substr(pos_, end - pos_), keyword);
  }

  bool TakeKeyword(std::string_view keyword) {
    if (!PeekKeyword(keyword)) return false;
    pos_ += keyword.size();
    return true;
  }

  void Deeper(int depth) {
    if (depth >= maxDepth_) Fail("nested too deeply");
  }

  std::size_t Add(Node node) {
    nodes_.push_back(std::move(node));
    return nodes_.size() - 1;
  }

  [[noreturn]] void Fail(std::string_view what) {
    throw Rt::FormatException(
        Rt::Format("Syntax error in the filter expression \"{0}\" at position {1}: {2}.", text_,
                   static_cast<std::uint64_t>(pos_), what));
  }

  std::string_view text_;
  const DataTable& table_;
  std::vector<Node>& nodes_;
  std::size_t pos_ = 0;
  const std::int32_t maxDepth_ = Rt::InputLimits::Current().MaxDepth;
};

RowFilter::RowFilter(std::string_view expression, const DataTable& table) {
  root_ = Parser(expression, table, nodes_).Parse();
}

bool RowFilter::Matches(const DataRow& row) const { return Evaluate(root_, row); }

bool RowFilter::Evaluate(std::size_t index, const DataRow& row) const {
  const Node& node = nodes_[index];
  switch (node.kind) {
    case Kind::Compare:
      return Compare(node, row);
    case Kind::Not:
      return !Evaluate(node.operands.front(), row);
    case Kind::And:
      for (std::size_t operand : node.operands)
        if (!Evaluate(operand, row)) return false;
      return true;
    case Kind::Or:
      for (std::size_t operand : node.operands)
        if (Evaluate(operand, row)) return true;
      return false;
  }
  return false;
}

bool RowFilter::Compare(const Node& node, const DataRow& row) const {
  const DataRow::Cell& cell = row[node.column];
  if (cell.is_null()) return false;
  if (node.isText) {
    int order = DataRow::TextOf(cell).compare(node.text);
    return Holds(node.op, order < 0 ? -1 : (order > 0 ? 1 : 0));
  }
  Number value;
  if (cell.is_number_integer() && !cell.is_number_unsigned()) {
    value.integral = true;
    value.integer = cell.get<std::int64_t>();
  } else if (cell.is_number_unsigned()) {
    auto u = cell.get<std::uint64_t>();
    value.integral = u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    value.integer = value.integral ? static_cast<std::int64_t>(u) : 0;
    value.real = static_cast<double>(u);
  } else if (cell.is_number_float()) {
    value.real = cell.get<double>();
  } else if (!cell.is_string() || !ReadNumber(cell.get_ref<const std::string&>(), value)) {
    return false;
  }
  bool comparable = true;
  int order = Order(value, node.number, comparable);
  return comparable && Holds(node.op, order);
}

bool RowFilter::ReadNumber(std::string_view text, Number& number) {
  std::int64_t integer = 0;
  if (detail::TryParseInteger(text, std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max(), integer)) {
    number.integral = true;
    number.integer = integer;
    number.real = static_cast<double>(integer);
    return true;
  }
  double real = 0;
  if (!detail::TryParseDouble(text, real)) return false;
  number.integral = false;
  number.real = real;
  return true;
}

int RowFilter::Order(const Number& a, const Number& b, bool& comparable) {
  comparable = true;
  if (a.integral && b.integral) return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
  double x = a.integral ? static_cast<double>(a.integer) : a.real;
  double y = b.integral ? static_cast<double>(b.integer) : b.real;
  if (x < y) return -1;
  if (x > y) return 1;
  if (x == y) return 0;
  comparable = false;  // NaN
  return 0;
}

bool RowFilter::Holds(Op op, int order) {
  switch (op) {
    case Op::Equal:
      return order == 0;
    case Op::NotEqual:
      return order != 0;
    case Op::Less:
      return order < 0;
    case Op::Greater:
      return order > 0;
    case Op::LessEqual:
      return order <= 0;
    case Op::GreaterEqual:
      return order >= 0;
  }
  return false;
}

}  // namespace Net::Config
