#include "json_reader.h"

#include "component/values/utf.h"
#include "hosting/cell_kind.h"
#include "hosting/decimal_number.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace lorvane::cli {

namespace {

// Rows of equal length, kept flat in row-major order.
struct Block {
  std::size_t rows = 0, columns = 0;
  std::vector<WorksheetValue> cells;
};

class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  bool Value(WorksheetValue& out, int depth);
  bool Call(CallRequest& out);
  bool AtEnd() {
    SkipSpace();
    return pos_ == s_.size() || Fail("unexpected text after the end of the JSON value");
  }
  const JsonError& error() const { return error_; }

 private:
  bool Fail(std::string message) {
    if (!failed_) error_ = {pos_, std::move(message)};
    failed_ = true;
    return false;
  }
  bool FailAt(std::size_t offset, std::string message) {
    pos_ = offset;
    return Fail(std::move(message));
  }
  void SkipSpace() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }
  bool Peek(char c) {
    SkipSpace();
    return pos_ < s_.size() && s_[pos_] == c;
  }
  bool Expect(char c, const char* what) {
    if (Peek(c)) {
      ++pos_;
      return true;
    }
    return Fail(pos_ == s_.size() ? std::string("the line ends where ") + what + " should follow"
                                  : std::string("expected ") + what);
  }
  bool Word(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return Fail("not a JSON value");
    pos_ += word.size();
    return true;
  }
  bool String(std::u16string& out);
  bool Utf8Sequence(std::u16string& out);
  bool Hex4(uint32_t& unit);
  bool Number(double& out);
  bool WholeNumber(int32_t& out, const char* what);
  bool Object(WorksheetValue& out, int depth);
  bool List(std::vector<WorksheetValue>& out, int depth);
  bool Rows(Block& out, int depth, bool cells_only);
  bool Bounds(std::vector<int32_t>& out);

  // Calls each(key_offset) for each key of an object, with pos_ at its value; refuses a
  // key given twice (keys are short, so a list of the keys seen is enough).
  template <class Each>
  bool Members(Each each);

  std::string_view s_;
  std::size_t pos_ = 0;
  bool failed_ = false;
  JsonError error_{0, ""};
};

template <class Each>
bool Reader::Members(Each each) {
  if (!Expect('{', "'{'")) return false;
  std::vector<std::u16string> seen;
  if (Peek('}')) {
    ++pos_;
    return true;
  }
  while (true) {
    SkipSpace();
    const std::size_t key_offset = pos_;
    std::u16string key;
    if (!Peek('"')) return Fail("expected a key in double quotes");
    if (!String(key)) return false;
    for (const std::u16string& earlier : seen)
      if (earlier == key) return FailAt(key_offset, "a key is given twice");
    seen.push_back(key);
    if (!Expect(':', "':'")) return false;
    SkipSpace();
    if (!each(key, key_offset)) return false;
    if (Peek(',')) {
      ++pos_;
      continue;
    }
    return Expect('}', "',' or '}'");
  }
}

bool Reader::Hex4(uint32_t& unit) {
  if (s_.size() - pos_ < 4) return Fail("a \\u escape needs four hex digits");
  unit = 0;
  for (int k = 0; k < 4; ++k) {
    const char c = s_[pos_++];
    unit <<= 4;
    if (c >= '0' && c <= '9') unit |= static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') unit |= static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') unit |= static_cast<uint32_t>(c - 'A' + 10);
    else return FailAt(pos_ - 1, "a \\u escape needs four hex digits");
  }
  return true;
}

// One character of raw UTF-8 (not ASCII), strictly: no overlong forms, no encoded
// surrogates, nothing above U+10FFFF. The component's decoder marks each malformed byte
// with U+FFFD; here such a mark (other than an encoded U+FFFD itself) refuses the line.
bool Reader::Utf8Sequence(std::u16string& out) {
  const auto lead = static_cast<unsigned char>(s_[pos_]);
  if (lead < 0xC0 || lead >= 0xF8) return Fail("invalid UTF-8");
  const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (s_.size() - pos_ < length) return Fail("invalid UTF-8 (a character is cut off)");
  const std::string_view bytes = s_.substr(pos_, length);
  const std::u16string decoded = Utf8ToUtf16(bytes);
  if (decoded.find(u'\uFFFD') != std::u16string::npos && bytes != "\xEF\xBF\xBD") return Fail("invalid UTF-8");
  out += decoded;
  pos_ += length;
  return true;
}

bool Reader::String(std::u16string& out) {
  ++pos_;  // the opening quote
  while (true) {
    if (pos_ >= s_.size()) return Fail("the line ends inside a string");
    const char c = s_[pos_];
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character in a string must be escaped");
    if (static_cast<unsigned char>(c) >= 0x80) {
      if (!Utf8Sequence(out)) return false;
      continue;
    }
    ++pos_;
    if (c != '\\') {
      out.push_back(static_cast<char16_t>(c));
      continue;
    }
    if (pos_ >= s_.size()) return Fail("the line ends inside a string");
    const char escape = s_[pos_++];
    switch (escape) {
      case '"': out.push_back(u'"'); break;
      case '\\': out.push_back(u'\\'); break;
      case '/': out.push_back(u'/'); break;
      case 'b': out.push_back(u'\b'); break;
      case 'f': out.push_back(u'\f'); break;
      case 'n': out.push_back(u'\n'); break;
      case 'r': out.push_back(u'\r'); break;
      case 't': out.push_back(u'\t'); break;
      case 'u': {
        // Each escape is one code unit: a pair of escapes makes a surrogate pair, and a
        // lone surrogate stays a lone code unit.
        uint32_t unit;
        if (!Hex4(unit)) return false;
        out.push_back(static_cast<char16_t>(unit));
        break;
      }
      default: return FailAt(pos_ - 2, "an unknown escape in a string");
    }
  }
}

bool Reader::Number(double& out) {
  const std::size_t start = pos_;
  auto digit = [this] { return pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9'; };
  if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
  if (!digit()) return Fail("not a JSON number");
  if (s_[pos_] == '0') {
    ++pos_;
    if (digit()) return Fail("a JSON number has no leading zeros");
  }
  while (digit()) ++pos_;
  if (pos_ < s_.size() && s_[pos_] == '.') {
    ++pos_;
    if (!digit()) return Fail("a JSON number needs digits after '.'");
    while (digit()) ++pos_;
  }
  if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
    ++pos_;
    if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
    if (!digit()) return Fail("a JSON number needs digits in its exponent");
    while (digit()) ++pos_;
  }
  if (ReadDecimalNumber(s_.substr(start, pos_ - start), out) == DecimalRead::kOverflow)
    return FailAt(start, "a number beyond the range of a double; write {\"number\":\"inf\"}");
  return true;
}

bool Reader::WholeNumber(int32_t& out, const char* what) {
  SkipSpace();
  const std::size_t start = pos_;
  double number;
  if (pos_ >= s_.size() || !(s_[pos_] == '-' || (s_[pos_] >= '0' && s_[pos_] <= '9')))
    return Fail(std::string(what) + " must be a whole number");
  if (!Number(number)) return false;
  if (!(number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) ||
      number != std::trunc(number))
    return FailAt(start, std::string(what) + " must be a whole number of 32 bits");
  out = static_cast<int32_t>(number);
  return true;
}

bool Reader::List(std::vector<WorksheetValue>& out, int depth) {
  if (!Expect('[', "'['")) return false;
  if (Peek(']')) {
    ++pos_;
    return true;
  }
  while (true) {
    WorksheetValue element;
    if (!Value(element, depth)) return false;
    out.push_back(std::move(element));
    if (Peek(',')) {
      ++pos_;
      continue;
    }
    return Expect(']', "',' or ']'");
  }
}

bool Reader::Rows(Block& out, int depth, bool cells_only) {
  if (!Expect('[', "'[' (a list of rows)")) return false;
  if (Peek(']')) {
    ++pos_;
    return true;
  }
  while (true) {
    SkipSpace();
    const std::size_t row_offset = pos_;
    const std::size_t before = out.cells.size();
    if (!Peek('[')) return Fail("expected '[' (a row)");
    if (!List(out.cells, depth + 1)) return false;
    const std::size_t width = out.cells.size() - before;
    if (out.rows > 0 && width != out.columns) return FailAt(row_offset, "rows must be of equal length");
    if (cells_only)
      for (std::size_t i = before; i < out.cells.size(); ++i)
        if (!IsCellKind(out.cells[i]))
          return FailAt(row_offset, "a cell of a range is null, a string, a number, a boolean or an error");
    out.columns = width;
    ++out.rows;
    if (Peek(',')) {
      ++pos_;
      continue;
    }
    return Expect(']', "',' or ']'");
  }
}

bool Reader::Bounds(std::vector<int32_t>& out) {
  if (!Expect('[', "'[' (the lower bounds)")) return false;
  while (!Peek(']')) {
    if (!out.empty() && !Expect(',', "',' or ']'")) return false;
    int32_t bound;
    if (!WholeNumber(bound, "a lower bound")) return false;
    out.push_back(bound);
    if (out.size() > 2) return Fail("an Array has at most two lower bounds");
  }
  ++pos_;
  return true;
}

bool Reader::Object(WorksheetValue& out, int depth) {
  const std::size_t start = pos_;
  enum class Kind { kNone, kMissing, kError, kNumber, kArray, kMatrix, kRange } kind = Kind::kNone;
  int32_t error_number = 0;
  double number = 0;
  std::vector<WorksheetValue> list;
  Block block;
  std::optional<std::vector<int32_t>> base;
  auto set_kind = [&](Kind k, std::size_t key_offset) {
    if (kind != Kind::kNone) return FailAt(key_offset, "an object stands for one kind of value only");
    kind = k;
    return true;
  };
  const bool read = Members([&](const std::u16string& key, std::size_t key_offset) {
    if (key == u"missing") {
      if (!set_kind(Kind::kMissing, key_offset)) return false;
      if (!Peek('t')) return Fail("\"missing\" must be true");
      return Word("true");
    }
    if (key == u"error") return set_kind(Kind::kError, key_offset) && WholeNumber(error_number, "an error number");
    if (key == u"number") {
      if (!set_kind(Kind::kNumber, key_offset)) return false;
      std::u16string word;
      const std::size_t word_offset = pos_;
      if (!Peek('"') || !String(word)) return Fail("\"number\" must be \"inf\", \"-inf\" or \"nan\"");
      if (word == u"inf") number = std::numeric_limits<double>::infinity();
      else if (word == u"-inf") number = -std::numeric_limits<double>::infinity();
      else if (word == u"nan") number = std::numeric_limits<double>::quiet_NaN();
      else return FailAt(word_offset, "\"number\" must be \"inf\", \"-inf\" or \"nan\"");
      return true;
    }
    if (key == u"array") return set_kind(Kind::kArray, key_offset) && List(list, depth + 1);
    if (key == u"matrix") return set_kind(Kind::kMatrix, key_offset) && Rows(block, depth + 1, false);
    if (key == u"range") return set_kind(Kind::kRange, key_offset) && Rows(block, depth + 1, true);
    if (key == u"base") {
      base.emplace();
      return Bounds(*base);
    }
    return FailAt(key_offset, "an unknown key (a value object has one of \"missing\", \"error\", \"number\", "
                              "\"array\", \"matrix\", \"range\")");
  });
  if (!read) return false;
  const std::size_t wanted_bounds = kind == Kind::kArray ? 1 : kind == Kind::kMatrix ? 2 : 0;
  if (base && wanted_bounds == 0) return FailAt(start, "\"base\" belongs to \"array\" or \"matrix\"");
  if (base && base->size() != wanted_bounds)
    return FailAt(start, kind == Kind::kArray ? "\"base\" of an array is [L]" : "\"base\" of a matrix is [L1, L2]");
  const int32_t lower1 = base ? (*base)[0] : 1;
  const int32_t lower2 = base && base->size() > 1 ? (*base)[1] : 1;
  auto fits = [](int32_t lower, std::size_t extent) {
    return static_cast<int64_t>(lower) + static_cast<int64_t>(extent) - 1 <= std::numeric_limits<int32_t>::max();
  };
  switch (kind) {
    case Kind::kNone: return FailAt(start, "an empty object is not a value");
    case Kind::kMissing: out = WorksheetValue::Missing(); return true;
    case Kind::kError: out = WorksheetValue::Error(error_number); return true;
    case Kind::kNumber: out = WorksheetValue::Number(number); return true;
    case Kind::kArray:
      if (!fits(lower1, list.size())) return FailAt(start, "the upper bound would pass 2147483647");
      out = WorksheetValue::Array(ArrayValue::OneDimensional(std::move(list), lower1));
      return true;
    case Kind::kMatrix:
      if (!fits(lower1, block.rows) || !fits(lower2, block.columns))
        return FailAt(start, "the upper bound would pass 2147483647");
      out = WorksheetValue::Array(
          ArrayValue::TwoDimensional(block.rows, block.columns, std::move(block.cells), lower1, lower2));
      return true;
    case Kind::kRange:
      if (block.rows == 0 || block.columns == 0) return FailAt(start, "a range holds at least one cell");
      out = WorksheetValue::Range(RangeValue::Make(block.rows, block.columns, std::move(block.cells)));
      return true;
  }
  return false;
}

bool Reader::Value(WorksheetValue& out, int depth) {
  if (depth > kMaxJsonDepth) return Fail("values nest too deeply");
  SkipSpace();
  if (pos_ >= s_.size()) return Fail("the line ends where a value should follow");
  const char c = s_[pos_];
  switch (c) {
    case '"': {
      std::u16string text;
      if (!String(text)) return false;
      out = WorksheetValue::Text(std::move(text));
      return true;
    }
    case 't': out = WorksheetValue::Boolean(true); return Word("true");
    case 'f': out = WorksheetValue::Boolean(false); return Word("false");
    case 'n': out = WorksheetValue(); return Word("null");
    case '{': return Object(out, depth + 1);
    case '[': return Fail("a bare JSON array is not a value: write {\"array\":[...]} or {\"matrix\":[[...]]}");
    default:
      if (c == '-' || (c >= '0' && c <= '9')) {
        double number;
        if (!Number(number)) return false;
        out = WorksheetValue::Number(number);
        return true;
      }
      return Fail("not a JSON value");
  }
}

bool Reader::Call(CallRequest& out) {
  bool has_fn = false;
  SkipSpace();
  if (!Peek('{')) return Fail("a call is a JSON object {\"fn\": NAME, \"args\": [...]}");
  const bool read = Members([&](const std::u16string& key, std::size_t key_offset) {
    if (key == u"fn") {
      has_fn = true;
      if (!Peek('"')) return Fail("\"fn\" must be a string");
      return String(out.fn);
    }
    if (key == u"args") {
      if (!Peek('[')) return Fail("\"args\" must be a JSON array of values");
      return List(out.args, 1);
    }
    return FailAt(key_offset, "an unknown key (a call has \"fn\" and \"args\")");
  });
  if (!read) return false;
  if (!has_fn) return FailAt(0, "the call has no \"fn\"");
  return AtEnd();
}

}  // namespace

std::variant<WorksheetValue, JsonError> ReadJsonValue(std::string_view text) {
  Reader reader(text);
  WorksheetValue value;
  if (reader.Value(value, 0) && reader.AtEnd()) return value;
  return reader.error();
}

std::variant<CallRequest, JsonError> ReadCallRequest(std::string_view line) {
  Reader reader(line);
  CallRequest request;
  if (reader.Call(request)) return request;
  return reader.error();
}

}  // namespace lorvane::cli
