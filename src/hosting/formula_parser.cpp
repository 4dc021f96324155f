/*
 * Turns the UTF-16 text of a formula into a tree of FormulaNode by recursive descent, or into one
 * error with its position. ParseFormula runs a Parser whose methods share the cursor pos_:
 * Expression looks at the next character and hands over to Reference, Call, ArrayConstant or
 * Constant, and Call comes back to Expression for each argument that is written out. A method that
 * returns false has recorded its error through Fail, and its callers pass the false up at once.
 * PointAt stands apart: it draws a formula with a caret under a position.
 */
#include "hosting/formula_parser.h"

#include <optional>

#include "component/values/utf.h"
#include "hosting/decimal_number.h"
#include "hosting/error_names.h"
#include "hosting/function_name_suggestions.h"

namespace lorvane {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsNameStart(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
bool IsNamePart(char16_t c) { return IsNameStart(c) || IsDigit(c) || c == u'.'; }

// Folds ASCII letters only. The length check comes first, so b[i] stays in range in the loop.
bool SameIgnoringCase(std::u16string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    char y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - u'a' + u'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != static_cast<char16_t>(y)) return false;
  }
  return true;
}

std::string Quoted(std::u16string_view name) { return "\"" + Utf16ToUtf8(name) + "\""; }

// "string_to_search, find_text": the parameters a call must give.
std::string RequiredNames(const MethodSpec& method) {
  std::string names;
  for (const ParamSpec& param : method.params)
    if (!param.optional) names += (names.empty() ? "" : ", ") + std::string(param.name);
  return names;
}

// With no close name the hint is empty, and the message still ends with the command that lists the
// functions.
std::string UnknownFunctionText(std::u16string_view name) {
  const std::vector<std::string_view> closest = ClosestFunctionNames(name);
  const std::string hint = closest.empty() ? "" : ": did you mean " + NamesInWords(closest) + "?";
  return "unknown function " + Quoted(name) + hint + " (`lorvane functions` lists them all)";
}

// What stands after a complete formula when the writer expected operators to work.
bool IsOperator(char16_t c) { return std::u16string_view(u"+-*/^&=<>%:").find(c) != std::u16string_view::npos; }

// Keeps a view of the text and a reference to the options, so both must outlive the parser. One
// parser reads one formula: neither pos_ nor error_ is ever reset.
class Parser {
 public:
  Parser(std::u16string_view text, const FormulaOptions& options) : s_(text), options_(options) {}

  // One leading = is optional, so =TRUE and TRUE give the same value. A second = is not skipped
  // and fails in Constant as a missing value.
  bool Formula(FormulaNode& out) {
    SkipSpace();
    if (Peek(u'=')) ++pos_;
    if (!Expression(out, 0)) return false;
    SkipSpace();
    // In 1+2, Number stops after the 1 and the + is found here, at position 1, where it gets a
    // more helpful message than other leftover text.
    if (pos_ < s_.size() && IsOperator(s_[pos_]))
      return Fail(pos_, "a formula here is one value or one function call, with calls inside calls; there are no "
                        "operators (+ - * / & = < >): lvCONCATULA(\"1+2\") computes a one-operator formula held as text");
    if (pos_ < s_.size()) return Fail(pos_, "unexpected text after the formula");
    return true;
  }
  // Valid only after Formula has returned false: the optional is empty until Fail fills it.
  const FormulaSyntaxError& error() const { return *error_; }

 private:
  bool Fail(std::size_t at, std::string message) {
    // The first error stays, should a later one be raised. The false result lets a caller record
    // and return in one statement.
    if (!error_) error_ = FormulaSyntaxError{at, std::move(message)};
    return false;
  }
  void SkipSpace() {
    while (pos_ < s_.size() && (s_[pos_] == u' ' || s_[pos_] == u'\t' || s_[pos_] == u'\n' || s_[pos_] == u'\r'))
      ++pos_;
  }
  bool Peek(char16_t c) const { return pos_ < s_.size() && s_[pos_] == c; }
  bool FailExpected(const char* what) {
    return Fail(pos_, pos_ >= s_.size() ? std::string("the formula ends where ") + what + " should follow"
                                        : std::string("expected ") + what);
  }

  // Takes digits and dots even as the first character, so callers test IsNameStart before they
  // call it.
  std::u16string_view Name() {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && IsNamePart(s_[pos_])) ++pos_;
    return s_.substr(start, pos_ - start);
  }

  bool Expression(FormulaNode& out, int depth);
  bool Constant(WorksheetValue& out, bool in_array);
  bool Number(WorksheetValue& out);
  bool Text(WorksheetValue& out);
  bool ErrorValue(WorksheetValue& out);
  bool ArrayConstant(WorksheetValue& out);
  bool Call(FormulaNode& out, const MethodSpec& method, std::u16string_view name, int depth);
  bool Reference(FormulaNode& out);

  std::u16string_view s_;
  const FormulaOptions& options_;
  std::size_t pos_ = 0;
  std::optional<FormulaSyntaxError> error_;
};

bool Parser::Number(WorksheetValue& out) {
  const std::size_t start = pos_;
  std::string digits;
  if (Peek(u'-') || Peek(u'+')) {
    if (s_[pos_] == u'-') digits.push_back('-');
    ++pos_;
    SkipSpace();
  }
  if (!(pos_ < s_.size() && (IsDigit(s_[pos_]) || s_[pos_] == u'.'))) {
    return Fail(start, "a sign stands only before a number");
  }
  bool any_digit = false;
  auto take_digits = [&] {
    while (pos_ < s_.size() && IsDigit(s_[pos_])) {
      digits.push_back(static_cast<char>(s_[pos_++]));
      any_digit = true;
    }
  };
  take_digits();
  if (Peek(u'.')) {
    ++pos_;
    digits.push_back('.');
    take_digits();
  }
  // Refuses a point with no digit on either side, which the test above lets through.
  if (!any_digit) return Fail(start, "a number needs a digit");
  // Done before the exponent is added, while the point is still the last character: 1.e5 becomes
  // 1.0e5.
  if (digits.back() == '.') digits.push_back('0');
  if (Peek(u'E') || Peek(u'e')) {
    digits.push_back('e');
    ++pos_;
    if (Peek(u'+') || Peek(u'-')) digits.push_back(static_cast<char>(s_[pos_++]));
    if (!(pos_ < s_.size() && IsDigit(s_[pos_]))) return Fail(pos_, "a number needs digits in its exponent");
    take_digits();
  }
  // The index skips a minus sign, so the zero goes between the sign and the point.
  if (digits[digits[0] == '-' ? 1 : 0] == '.') digits.insert(digits[0] == '-' ? 1 : 0, "0");
  double number;
  // Only a number that is too large fails, as 1e400 does; 1e-400 reads as zero.
  if (ReadDecimalNumber(digits, number) == DecimalRead::kOverflow)
    return Fail(start, "a number beyond the range of a double");
  out = WorksheetValue::Number(number);
  return true;
}

// Starts on the opening quote. Two quotes in a row stand for one in the text and a single one ends
// it, so "a""b" holds the three characters a, quote, b. A text left open is reported at its
// opening quote, not at the end of the formula.
bool Parser::Text(WorksheetValue& out) {
  const std::size_t start = pos_++;
  std::u16string text;
  while (true) {
    if (pos_ >= s_.size()) return Fail(start, "the text has no closing double quote");
    if (s_[pos_] == u'"') {
      if (pos_ + 1 < s_.size() && s_[pos_ + 1] == u'"') {
        text.push_back(u'"');
        pos_ += 2;
        continue;
      }
      ++pos_;
      out = WorksheetValue::Text(std::move(text));
      return true;
    }
    text.push_back(s_[pos_++]);
  }
}

bool Parser::ErrorValue(WorksheetValue& out) {
  for (const NamedError& error : kErrorNames) {
    // substr gives a shorter view near the end of the formula, hence the size test before the name
    // is compared.
    const std::u16string_view written = s_.substr(pos_, error.name.size());
    if (written.size() == error.name.size() && ErrorNumber(written) == error.number) {
      pos_ += error.name.size();
      out = WorksheetValue::Error(error.number);
      return true;
    }
  }
  std::string names;
  for (const NamedError& error : kErrorNames) names += (names.empty() ? "" : ", ") + std::string(error.name);
  return Fail(pos_, "unknown error value (the error values are " + names + ")");
}

// A number, text, TRUE/FALSE or error value.
bool Parser::Constant(WorksheetValue& out, bool in_array) {
  SkipSpace();
  if (pos_ >= s_.size()) return FailExpected("a value");
  const char16_t c = s_[pos_];
  if (c == u'"') return Text(out);
  if (c == u'#') return ErrorValue(out);
  if (IsDigit(c) || c == u'.' || c == u'-' || c == u'+') return Number(out);
  if (IsNameStart(c)) {
    const std::size_t start = pos_;
    const std::u16string_view name = Name();
    if (SameIgnoringCase(name, "TRUE") || SameIgnoringCase(name, "FALSE")) {
      out = WorksheetValue::Boolean(SameIgnoringCase(name, "TRUE"));
      return true;
    }
    // Steps back so that the error below points at the start of the name, not behind it.
    pos_ = start;
  }
  // Reached by names other than TRUE and FALSE, and by characters that begin no constant, such as
  // the brace of a nested array.
  if (in_array) return Fail(pos_, "an array constant holds numbers, texts, TRUE, FALSE and error values");
  return FailExpected("a value");
}

// Gathers the cells row by row in one list; commas part columns and semicolons part rows.
// {1,2;3,4} gives rows = 2, columns = 2 and the cells 1, 2, 3, 4.
bool Parser::ArrayConstant(WorksheetValue& out) {
  ++pos_;  // '{'
  SkipSpace();
  if (Peek(u'}')) return Fail(pos_, "an array constant needs at least one value");
  std::vector<WorksheetValue> cells;
  std::size_t rows = 0, columns = 0, in_row = 0;
  std::size_t row_start = pos_;
  while (true) {
    WorksheetValue cell;
    if (!Constant(cell, true)) return false;
    cells.push_back(std::move(cell));
    ++in_row;
    SkipSpace();
    const bool row_ends = Peek(u';') || Peek(u'}');
    if (row_ends) {
      // The first row sets the width and later ones must match it. {1,2;3} fails at position 5,
      // where the short row starts.
      if (rows > 0 && in_row != columns) return Fail(row_start, "the rows of an array constant must be of equal length");
      columns = in_row;
      ++rows;
      in_row = 0;
    }
    // Tested after the row is closed above, so the last row is counted too.
    if (Peek(u'}')) break;
    if (!Peek(u',') && !Peek(u';')) return FailExpected("',', ';' or '}' in the array constant");
    ++pos_;
    if (row_ends) row_start = pos_;
  }
  ++pos_;  // '}'
  out = WorksheetValue::Array(ArrayValue::TwoDimensional(rows, columns, std::move(cells)));
  return true;
}

// Takes everything up to the first ] as the name, spaces included; there is no way to write a ]
// inside it.
bool Parser::Reference(FormulaNode& out) {
  const std::size_t start = pos_++;
  const std::size_t close = s_.find(u']', pos_);
  if (close == std::u16string_view::npos) return Fail(start, "the reference has no closing ']'");
  if (close == pos_) return Fail(start, "a reference needs a name between '[' and ']'");
  out.kind = FormulaNode::Kind::kReference;
  out.position = start;
  out.reference = std::u16string(s_.substr(pos_, close - pos_));
  out.bracketed = true;
  pos_ = close + 1;
  // Checked last, so a malformed reference is reported as malformed even where references are not
  // available.
  if (!options_.references) return Fail(start, "references to cells are not available here");
  return true;
}

// Entered with pos_ on the opening parenthesis and out.position on the name. Arguments are read
// first and counted against the method's parameters afterwards, so an error inside an argument is
// reported before a wrong count.
bool Parser::Call(FormulaNode& out, const MethodSpec& method, std::u16string_view name, int depth) {
  const std::size_t name_position = out.position;
  // Bounds the recursion through Expression. The outermost call has depth 0, so kMaxFormulaDepth
  // calls may nest and one more fails.
  if (depth >= kMaxFormulaDepth) return Fail(name_position, "calls nest too deeply");
  out.kind = FormulaNode::Kind::kCall;
  out.method = &method;
  ++pos_;  // '('
  SkipSpace();
  std::size_t close = pos_;
  // Empty parentheses give no argument at all, while a lone comma between them gives two omitted
  // ones.
  if (Peek(u')')) {
    ++pos_;
  } else {
    while (true) {
      SkipSpace();
      FormulaNode argument;
      argument.position = pos_;
      if (Peek(u',') || Peek(u')')) argument.kind = FormulaNode::Kind::kOmitted;
      else if (!Expression(argument, depth + 1)) return false;
      out.arguments.push_back(std::move(argument));
      SkipSpace();
      if (Peek(u',')) {
        ++pos_;
        continue;
      }
      if (Peek(u')')) {
        close = pos_++;
        break;
      }
      return FailExpected("',' or ')'");
    }
  }
  bool has_list = false;
  for (const ParamSpec& param : method.params) has_list = has_list || param.is_list();
  // The upper limit holds only without a list parameter, since a list takes a varying number of
  // arguments. The error points at the first argument too many.
  const std::size_t most = method.params.size();
  if (!has_list && out.arguments.size() > most)
    return Fail(out.arguments[most].position,
                Utf16ToUtf8(name) + " takes at most " + std::to_string(most) + (most == 1 ? " argument" : " arguments"));
  // An empty place counts as an argument (it is the caller's way of leaving one out); a
  // required one left off the end would reach the function as Missing and give only its
  // failure result, so it is an error of the formula, as one too many is.
  std::size_t required = 0;
  for (const ParamSpec& param : method.params) required += param.optional ? 0 : 1;
  if (out.arguments.size() < required)
    return Fail(close, std::string(method.name) + " needs at least " + std::to_string(required) +
                           (required == 1 ? " argument" : " arguments") + " (" + RequiredNames(method) + ")");
  return true;
}

bool Parser::Expression(FormulaNode& out, int depth) {
  SkipSpace();
  out.position = pos_;
  if (pos_ >= s_.size()) return FailExpected("a value");
  const char16_t c = s_[pos_];
  if (c == u'{') {
    out.kind = FormulaNode::Kind::kConstant;
    return ArrayConstant(out.constant);
  }
  if (c == u'[') return Reference(out);
  if (IsNameStart(c)) {
    const std::size_t start = pos_;
    const std::u16string_view name = Name();
    SkipSpace();
    // Tested before TRUE and FALSE, so any name followed by a parenthesis, spaces between them
    // allowed, is looked up as a function.
    if (Peek(u'(')) {
      const MethodSpec* method = FindMethod(Utf16ToUtf8(name));
      if (method == nullptr) return Fail(start, UnknownFunctionText(name));
      return Call(out, *method, name, depth);
    }
    if (!SameIgnoringCase(name, "TRUE") && !SameIgnoringCase(name, "FALSE")) {
      if (!options_.references) return Fail(start, "unknown name " + Quoted(name) + " (texts go in double quotes)");
      out.kind = FormulaNode::Kind::kReference;
      out.reference = std::u16string(name);
      return true;
    }
    // Steps back so that Constant reads TRUE or FALSE again from its first letter.
    pos_ = start;
  }
  out.kind = FormulaNode::Kind::kConstant;
  return Constant(out.constant, false);
}

}  // namespace

std::variant<FormulaNode, FormulaSyntaxError> ParseFormula(std::u16string_view formula, const FormulaOptions& options) {
  Parser parser(formula, options);
  FormulaNode root;
  if (parser.Formula(root)) return root;
  return parser.error();
}

// Gives two lines, the formula and a caret below it. A position at the end of the formula puts the
// caret just after the last character.
std::string PointAt(std::u16string_view formula, std::size_t position) {
  // One column per character: a surrogate pair is one character.
  std::size_t column = 0;
  // Skips a low surrogate only when a high one stands before it; a lone one still takes a column.
  // With a pair at the start, position 2 gives column 1.
  for (std::size_t i = 0; i < position && i < formula.size(); ++i)
    if (!(formula[i] >= 0xDC00 && formula[i] <= 0xDFFF && i > 0 && formula[i - 1] >= 0xD800 && formula[i - 1] <= 0xDBFF))
      ++column;
  std::string line = Utf16ToUtf8(formula);
  // Each break or tab becomes exactly one space, which keeps the formula on one line and the
  // caret's column right.
  for (char& c : line)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return line + "\n" + std::string(column, ' ') + "^";
}

}  // namespace lorvane
