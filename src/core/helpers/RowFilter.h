// A filter expression over the columns of one DataTable, parsed once and
// then tested against rows. Syntax:
//
//   expression := term { OR term }
//   term       := factor { AND factor }
//   factor     := NOT factor | "(" expression ")" | column op literal
//   column     := name | "[" any text without "]" "]"
//   name       := a letter, "_" or a non-ASCII character, then also digits
//   op         := "=" | "<>" | "<" | ">" | "<=" | ">="
//   literal    := number | "'" text "'"       ('' inside the quotes is one ')
//   number     := ["+" | "-"] digits ["." digits] [("e" | "E") ["+" | "-"] digits]
//
// AND, OR and NOT are keywords in any letter case; AND binds tighter than
// OR. Against a number, a cell compares by value when it holds a number or a
// text that reads as one (integers exactly, others as doubles). Against a
// quoted text, a cell compares by its text form (DataRow::TextOf), byte by
// byte, case sensitive. A comparison with a null cell, or a number compared
// with a cell that is not a number, is false, whatever the operator.
//
// A malformed expression, a column the table lacks, or parentheses and NOTs
// nested deeper than Rt::InputLimits' MaxDepth throw FormatException.
//
// Immutable once built: Matches may run on any number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Net::Config {

class DataRow;
class DataTable;

class RowFilter {
 public:
  RowFilter(std::string_view expression, const DataTable& table);

  bool Matches(const DataRow& row) const;

 private:
  enum class Op : std::uint8_t { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };
  enum class Kind : std::uint8_t { Compare, And, Or, Not };
  struct Number {
    bool integral = false;
    std::int64_t integer = 0;
    double real = 0;
  };
  struct Node {
    Kind kind = Kind::Compare;
    // Compare: the column and the literal it is compared with.
    std::size_t column = 0;
    Op op = Op::Equal;
    bool isText = false;
    std::string text;
    Number number;
    // And, Or, Not: operands, as positions in nodes_.
    std::vector<std::size_t> operands;
  };
  class Parser;

  bool Evaluate(std::size_t node, const DataRow& row) const;
  bool Compare(const Node& node, const DataRow& row) const;
  static bool ReadNumber(std::string_view text, Number& number);
  static int Order(const Number& a, const Number& b, bool& comparable);
  static bool Holds(Op op, int order);

  std::vector<Node> nodes_;
  std::size_t root_ = 0;
};

}  // namespace Net::Config
