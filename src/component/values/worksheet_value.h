// WorksheetValue: one argument or result of a worksheet function.
//
// A value is one of eight kinds, as a spreadsheet cell or formula argument can give it:
//
//   Empty    an empty cell, or an empty result
//   Missing  an optional argument that the caller left out
//   Text     UTF-16 code units, possibly none
//   Number   a double; results may also be 16- or 32-bit whole numbers
//   Boolean  True or False
//   Error    one of the host's error values, by its number (2015 is #VALUE!)
//   Range    a block of cells given by reference
//   Array    one or two dimensions, each with its own bounds
//
// Examples:
//
//   WorksheetValue text = WorksheetValue::Text(u"one two three");
//   WorksheetValue omitted = WorksheetValue::Missing();
//   if (omitted.is_missing()) omitted = WorksheetValue::Number(1);  // default written back
//
// Arrays and ranges are immutable once built and shared between copies, so copying a
// value never copies a large block.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lorvane {

enum class ValueKind : uint8_t { kEmpty, kMissing, kText, kNumber, kBoolean, kError, kRange, kArray };

// How a Number travels at the component boundary: results may be whole numbers of 16 or
// 32 bits (the value is still held as a double).
enum class NumberType : uint8_t { kDouble, kInt16, kInt32 };

// The host's error values by number.
namespace host_errors {
inline constexpr int32_t kNull = 2000;
inline constexpr int32_t kDiv0 = 2007;
inline constexpr int32_t kValue = 2015;
inline constexpr int32_t kRef = 2023;
inline constexpr int32_t kName = 2029;
inline constexpr int32_t kNum = 2036;
inline constexpr int32_t kNA = 2042;
}  // namespace host_errors

class ArrayValue;
class RangeValue;

class WorksheetValue {
 public:
  WorksheetValue() noexcept : tag_(TagOf(ValueKind::kEmpty, Rep::kPlain)), plain_{.bits = 0} {}  // Empty
  // A Text holding a copy of `text`, built in place: for the builders of long lists,
  // which can then make each element without moving its text (vector::emplace_back).
  struct TextCopy {};
  WorksheetValue(TextCopy, std::u16string_view text) : tag_(TagOf(ValueKind::kText, Rep::kOwnedText)) {
    new (&text_) std::u16string(text);
  }

  // Copies and moves of the kinds that own nothing are plain stores; only a text, a
  // range or an array takes the longer way.
  WorksheetValue(const WorksheetValue& other) : tag_(other.tag_) {
    if (rep() == Rep::kPlain) {
      plain_ = other.plain_;
    } else {
      CopyOwned(other);
    }
  }
  WorksheetValue(WorksheetValue&& other) noexcept : tag_(other.tag_) { MoveFrom(other); }
  WorksheetValue& operator=(const WorksheetValue& other) {
    if (((tag_ | other.tag_) & kRepBits) == 0) {  // both plain, in one test
      tag_ = other.tag_;
      plain_ = other.plain_;
    } else if (rep() == Rep::kOwnedText && other.rep() == Rep::kOwnedText) {
      text_ = other.text_;  // reuses this text's buffer
    } else {
      // A copy first: `other` may live inside this value (an element of its array).
      WorksheetValue copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  WorksheetValue& operator=(WorksheetValue&& other) noexcept {
    if (rep() == Rep::kPlain && other.rep() == Rep::kPlain) {
      // The common case (a default or Missing written over another plain value): two
      // stores.
      tag_ = other.tag_;
      plain_ = other.plain_;
    } else if (rep() == Rep::kPlain) {
      // Nothing here to destroy, so `other` cannot live inside this value (it may be
      // this value itself, which the plain copy leaves as it is).
      tag_ = other.tag_;
      MoveFrom(other);
    } else if (other.rep() == Rep::kPlain) {
      // Read before destroying, as `other` may live inside this value.
      const uint32_t tag = other.tag_;
      const PlainWord word = other.plain_;
      DestroyOwned();
      tag_ = tag;
      plain_ = word;
    } else if (this == &other) {
    } else if (rep() == Rep::kOwnedText && other.rep() == Rep::kOwnedText) {
      text_ = std::move(other.text_);
    } else {
      MoveAssignOwned(other);
    }
    return *this;
  }
  ~WorksheetValue() { DestroyOwned(); }

  // The small factories are inline: a call writes several defaults back into its
  // arguments, and inlined, each write is a few stores instead of a call.
  static WorksheetValue Empty() { return WorksheetValue(); }
  static WorksheetValue Missing() { return Plain(ValueKind::kMissing, {}); }
  static WorksheetValue Text(std::u16string text) {
    WorksheetValue value;
    new (&value.text_) std::u16string(std::move(text));
    value.tag_ = TagOf(ValueKind::kText, Rep::kOwnedText);
    return value;
  }
  // A Text whose units stay in `text`, which must never be destroyed or changed (a
  // constant made once and kept to the end of the program, see ConstantTextOf): writing
  // a long default text back into an argument is then a store, not an allocation.
  static WorksheetValue ConstantText(const std::u16string& text) {
    return Plain(ValueKind::kText, PlainData::OfText(&text));
  }
  static WorksheetValue Number(double number) {
    return Plain(ValueKind::kNumber, PlainData::OfNumber(number));
  }
  static WorksheetValue Int16(int16_t number);
  static WorksheetValue Int32(int32_t number);
  static WorksheetValue Boolean(bool value) {
    return Plain(ValueKind::kBoolean, PlainData::OfBoolean(value));
  }
  static WorksheetValue Error(int32_t host_error_number);
  static WorksheetValue Range(std::shared_ptr<const RangeValue> range) {
    WorksheetValue value;
    new (&value.range_) std::shared_ptr<const RangeValue>(std::move(range));
    value.tag_ = TagOf(ValueKind::kRange, Rep::kRange);
    return value;
  }
  static WorksheetValue Array(std::shared_ptr<const ArrayValue> array) {
    WorksheetValue value;
    new (&value.array_) std::shared_ptr<const ArrayValue>(std::move(array));
    value.tag_ = TagOf(ValueKind::kArray, Rep::kArray);
    return value;
  }

  // Makes this value a Text holding a copy of `text`, built in its place: how a function
  // writes a default or converted text back into an argument without a temporary value.
  // `text` may be a piece of this value's own text.
  void AssignText(std::u16string_view text) {
    if (rep() == Rep::kOwnedText) {
      text_.assign(text.data(), text.size());
    } else if (rep() == Rep::kPlain) {
      tag_ = TagOf(ValueKind::kEmpty, Rep::kPlain);  // what stays when the copy cannot be made
      new (&text_) std::u16string(text);
      tag_ = TagOf(ValueKind::kText, Rep::kOwnedText);
    } else {
      *this = WorksheetValue(TextCopy{}, text);
    }
  }
  // Makes this value a Text and gives its units to be written over, in the storage of the
  // text it held, if any: how a host refills one cell row after row without allocating.
  std::u16string& TextToRefill() {
    if (rep() != Rep::kOwnedText) *this = Text(std::u16string());
    return text_;
  }
  // Give an omitted argument (a Missing value) its default: a Number, a Boolean or the
  // ConstantText of `text`; any other value stays as it is. A check and two stores,
  // inline at every default (with those of thread_state.h, a single criteria call took up
  // to a fifth longer when they were not).
  [[gnu::always_inline]] void DefaultNumber(double number) {
    if (kind() == ValueKind::kMissing) SetPlainOfMissing(ValueKind::kNumber, PlainData::OfNumber(number));
  }
  [[gnu::always_inline]] void DefaultBoolean(bool value) {
    if (kind() == ValueKind::kMissing) SetPlainOfMissing(ValueKind::kBoolean, PlainData::OfBoolean(value));
  }
  [[gnu::always_inline]] void DefaultConstantText(const std::u16string& text) {
    if (kind() == ValueKind::kMissing) SetPlainOfMissing(ValueKind::kText, PlainData::OfText(&text));
  }

  // Make this value a Number, a Boolean or the ConstantText of `text`: how a function
  // writes a default back into an argument, in a few stores.
  void AssignNumber(double number) { AssignPlain(ValueKind::kNumber, PlainData::OfNumber(number)); }
  void AssignBoolean(bool value) { AssignPlain(ValueKind::kBoolean, PlainData::OfBoolean(value)); }
  void AssignConstantText(const std::u16string& text) { AssignPlain(ValueKind::kText, PlainData::OfText(&text)); }
  // Makes this value Missing again: how a host that reuses its arguments from call to call
  // omits one anew, in a test and two stores (an assignment of WorksheetValue::Missing()
  // leaves a temporary whose tag is read back).
  void AssignMissing() { AssignPlain(ValueKind::kMissing, {}); }

  ValueKind kind() const { return static_cast<ValueKind>(tag_ & 0xff); }
  bool is_empty() const { return kind() == ValueKind::kEmpty; }
  bool is_missing() const { return kind() == ValueKind::kMissing; }
  bool is_text() const { return kind() == ValueKind::kText; }
  bool is_number() const { return kind() == ValueKind::kNumber; }
  bool is_boolean() const { return kind() == ValueKind::kBoolean; }
  bool is_error() const { return kind() == ValueKind::kError; }
  bool is_range() const { return kind() == ValueKind::kRange; }
  bool is_array() const { return kind() == ValueKind::kArray; }

  // Accessors; each requires the matching kind (another kind throws std::logic_error).
  // A Text value's text, moved out when the value owns it (copied from a ConstantText):
  // what a function that rewrites a result it got takes, instead of a copy.
  // Whether the value is a Text that holds its own storage (not a ConstantText).
  bool owns_text() const { return rep() == Rep::kOwnedText; }
  std::u16string TakeText() && {
    if (rep() == Rep::kOwnedText) return std::move(text_);
    return text();
  }
  const std::u16string& text() const {
    if (rep() == Rep::kOwnedText) return text_;
    Require(ValueKind::kText);
    return *plain_.constant_text;
  }
  double number() const { return std::bit_cast<double>(Require(ValueKind::kNumber).plain_.bits); }
  NumberType number_type() const { return static_cast<NumberType>(Require(ValueKind::kNumber).tag_ >> 16 & 0xff); }
  bool boolean() const { return Require(ValueKind::kBoolean).plain_.bits != 0; }
  int32_t error_number() const {
    return static_cast<int32_t>(static_cast<uint32_t>(Require(ValueKind::kError).plain_.bits));
  }
  const RangeValue& range() const { return *range_ptr(); }
  const ArrayValue& array() const { return *array_ptr(); }
  const std::shared_ptr<const RangeValue>& range_ptr() const { return Require(ValueKind::kRange).range_; }
  const std::shared_ptr<const ArrayValue>& array_ptr() const { return Require(ValueKind::kArray).array_; }

  // Structural equality: same kind and same content (arrays element by element). For
  // tests and hosts; the worksheet comparisons live in comparisons.h.
  friend bool operator==(const WorksheetValue& a, const WorksheetValue& b);

  // Whether both own nothing and hold the same word: the same kind, number type and
  // content, so the same value exactly, told by two compares. False says nothing: a
  // constant text and an owned copy of it hold the same value differently.
  bool SamePlainWord(const WorksheetValue& other) const {
    return ((tag_ ^ other.tag_) | (tag_ & kRepBits)) == 0 &&
           std::bit_cast<uint64_t>(plain_) == std::bit_cast<uint64_t>(other.plain_);
  }

 private:
  // The content of the kinds that own nothing: one word, written and copied whole
  // whichever member it holds, and the type of a number, which goes into the tag.
  union PlainWord {
    uint64_t bits;                        // a Number's double, a Boolean (0 or 1), an error number
    const std::u16string* constant_text;  // a Text held in a constant (ConstantText)
  };
  struct PlainData {
    PlainWord word = {.bits = 0};
    NumberType number_type = NumberType::kDouble;

    static PlainData OfNumber(double number, NumberType type = NumberType::kDouble) {
      return {{.bits = std::bit_cast<uint64_t>(number)}, type};
    }
    static PlainData OfBoolean(bool value) { return {{.bits = value ? 1u : 0u}}; }
    static PlainData OfError(int32_t number) { return {{.bits = static_cast<uint32_t>(number)}}; }
    static PlainData OfText(const std::u16string* text) { return {{.constant_text = text}}; }
  };
  // Which member of the union holds the content. A Text is held in one of two ways: its
  // own string (kOwnedText), or the address of a constant that outlives every value
  // (kPlain, see ConstantText), so that writing a default text back costs two stores.
  enum class Rep : uint8_t { kPlain, kOwnedText, kRange, kArray };

  WorksheetValue(ValueKind kind, const PlainData& data) noexcept
      : tag_(TagOf(kind, Rep::kPlain, data.number_type)), plain_(data.word) {}
  static WorksheetValue Plain(ValueKind kind, const PlainData& data) { return WorksheetValue(kind, data); }
  // A Missing value owns nothing, so it becomes another plain one without a check.
  void SetPlainOfMissing(ValueKind kind, const PlainData& data) noexcept {
    tag_ = TagOf(kind, Rep::kPlain, data.number_type);
    plain_ = data.word;
  }
  void AssignPlain(ValueKind kind, const PlainData& data) noexcept {
    DestroyOwned();  // `data` owns nothing, so it cannot live in what this destroys
    tag_ = TagOf(kind, Rep::kPlain, data.number_type);
    plain_ = data.word;
  }
  const WorksheetValue& Require(ValueKind kind) const {
    if (this->kind() != kind) WrongKind();
    return *this;
  }
  [[noreturn]] static void WrongKind();
  // Builds this value's member from `other`'s (the tag already copied), leaving `other` as a
  // moved-from value of its kind.
  void MoveFrom(WorksheetValue& other) noexcept {
    switch (rep()) {
      case Rep::kPlain: plain_ = other.plain_; break;
      case Rep::kOwnedText: new (&text_) std::u16string(std::move(other.text_)); break;
      case Rep::kRange: new (&range_) std::shared_ptr<const RangeValue>(std::move(other.range_)); break;
      case Rep::kArray: new (&array_) std::shared_ptr<const ArrayValue>(std::move(other.array_)); break;
    }
  }
  void CopyOwned(const WorksheetValue& other);
  void MoveAssignOwned(WorksheetValue& other) noexcept;
  // Destroys the member that owns something, if any (the tag is left as it was).
  void DestroyOwned() noexcept {
    if (rep() == Rep::kPlain) return;  // one check for the common kinds
    if (rep() == Rep::kOwnedText) {
      text_.~basic_string();
    } else {
      DestroyShared();
    }
  }
  void DestroyShared() noexcept;

  // The kind, the member of the union that holds the content, and the type of a Number,
  // in one word, which is always written and copied whole (see PlainData).
  static constexpr uint32_t TagOf(ValueKind kind, Rep rep, NumberType type = NumberType::kDouble) {
    return static_cast<uint32_t>(kind) | static_cast<uint32_t>(rep) << 8 | static_cast<uint32_t>(type) << 16;
  }
  Rep rep() const { return static_cast<Rep>(tag_ >> 8 & 0xff); }
  static constexpr uint32_t kRepBits = 0xff00;  // zero for Rep::kPlain

  uint32_t tag_;
  union {
    PlainWord plain_;
    std::u16string text_;
    std::shared_ptr<const RangeValue> range_;
    std::shared_ptr<const ArrayValue> array_;
  };
};

// A constant text for WorksheetValue::ConstantText, made on first use and never
// destroyed, so that values holding it stay valid in every thread until the program ends:
//
//   static const std::u16string& kSeparator = ConstantTextOf(u"( {1,}|\t{1,})");
const std::u16string& ConstantTextOf(std::u16string_view text);

// An Array of one or two dimensions. Elements are WorksheetValues (arrays may nest).
//
// Besides the dense layout, an Array can hold a list in the cross layout: an m by m Array
// whose element k stands in row k of column 1 and in column k of row 1, every other cell
// Empty. It stores the m elements once, so its memory grows with m, not m squared, while
// every reader still sees all m * m cells.
class ArrayValue {
 public:
  static std::shared_ptr<const ArrayValue> OneDimensional(std::vector<WorksheetValue> elements,
                                                          int32_t lower_bound = 1);
  // Elements in row-major order, rows * columns of them.
  static std::shared_ptr<const ArrayValue> TwoDimensional(std::size_t rows, std::size_t columns,
                                                          std::vector<WorksheetValue> elements,
                                                          int32_t row_lower_bound = 1,
                                                          int32_t column_lower_bound = 1);
  static std::shared_ptr<const ArrayValue> CrossList(std::vector<WorksheetValue> elements);
  // Builds a cross-layout list whose elements are made in place, in the same allocation
  // as the array and its count: for the builders of list results, which would otherwise
  // allocate twice per result. Room for `capacity` elements, filled in order.
  //
  //   ArrayValue::ListBuilder list(2);
  //   list.Emplace(WorksheetValue::TextCopy{}, u"one");
  //   list.Emplace(WorksheetValue::Number(2));
  //   WorksheetValue result = WorksheetValue::Array(std::move(list).Done());   // 2 by 2
  class ListBuilder {
   public:
    explicit ListBuilder(std::size_t capacity);
    ~ListBuilder() {
      // Not done (an element could not be made): the array destroys those that were.
      if (array_) array_->room_size_ = static_cast<std::size_t>(next_ - array_->room_);
    }
    ListBuilder(const ListBuilder&) = delete;
    ListBuilder& operator=(const ListBuilder&) = delete;

    // The next element, made from `args` as a WorksheetValue constructor takes them. The
    // place to make it in is kept here, not in the array, so that a loop of these keeps
    // it in a register.
    template <class... Args>
    void Emplace(Args&&... args) {
      if (next_ == end_) NoRoomLeft();
      new (next_) WorksheetValue(std::forward<Args>(args)...);
      ++next_;
    }
    // The list of the elements made so far.
    std::shared_ptr<const ArrayValue> Done() && {
      ArrayValue& array = *array_;
      array.room_size_ = static_cast<std::size_t>(next_ - array.room_);
      array.extent_[0] = array.extent_[1] = array.room_size_;
      return std::move(array_);
    }

   private:
    std::shared_ptr<ArrayValue> array_;
    WorksheetValue* next_ = nullptr;
    WorksheetValue* end_ = nullptr;
  };

  ArrayValue(const ArrayValue&) = delete;
  ArrayValue& operator=(const ArrayValue&) = delete;
  ~ArrayValue();

  int dimensions() const { return dimensions_; }
  // Bounds of dimension 1 or 2.
  int32_t lower_bound(int dimension) const { return lower_[dimension - 1]; }
  int64_t upper_bound(int dimension) const {
    return static_cast<int64_t>(lower_[dimension - 1]) + static_cast<int64_t>(extent_[dimension - 1]) - 1;
  }
  std::size_t extent(int dimension) const { return extent_[dimension - 1]; }
  // All cells: the product of the extents.
  uint64_t cell_count() const;
  bool is_cross_list() const { return cross_; }

  // Element by its indices within the bounds. One index for a one-dimensional Array, two
  // (row, column) for a two-dimensional one.
  const WorksheetValue& at(int64_t index) const;
  const WorksheetValue& at(int64_t row, int64_t column) const;
  // Element by 0-based offsets from the lower bounds.
  const WorksheetValue& at_offset(std::size_t row, std::size_t column) const;

  // The list elements of a cross-layout Array (element k at index k - 1).
  std::span<const WorksheetValue> list_elements() const {
    return room_ != nullptr ? std::span<const WorksheetValue>(room_, room_size_) : std::span<const WorksheetValue>(elements_);
  }

  friend bool operator==(const ArrayValue& a, const ArrayValue& b);

 private:
  // Only the factories can name the key, so only they construct; the constructors are
  // public for std::make_shared and std::allocate_shared, which put the array and its
  // count in one allocation.
  struct Key {
    explicit Key() = default;
  };

 public:
  explicit ArrayValue(Key) {}
  // The array of a ListBuilder; `*room` is where its allocation left room for the elements.
  ArrayValue(Key, WorksheetValue* const* room);

 private:
  [[noreturn]] static void NoRoomLeft();

  int dimensions_ = 1;
  bool cross_ = false;
  int32_t lower_[2] = {1, 1};
  std::size_t extent_[2] = {0, 1};
  std::vector<WorksheetValue> elements_;
  // The elements of a ListBuilder, after the array in its allocation.
  WorksheetValue* room_ = nullptr;
  std::size_t room_size_ = 0;
};

// A block of cells given by reference, as a host passes a cell or a range. Reading it
// gives the cell's value for a block of one cell, and a two-dimensional Array (counted
// from 1) of the values for a larger block.
class RangeValue {
 public:
  // Cells in row-major order; each is Empty, Text, Number, Boolean or Error.
  static std::shared_ptr<const RangeValue> Make(std::size_t rows, std::size_t columns,
                                                std::vector<WorksheetValue> cells);
  static std::shared_ptr<const RangeValue> SingleCell(WorksheetValue cell);
  // The cell of a one-cell range that `range` alone holds, to be written over in place by
  // a host that passes one cell after another (`lorvane apply`: a row at a time); null
  // when the range is larger or shared, as no value anyone kept may change.
  static WorksheetValue* UnsharedSingleCell(const std::shared_ptr<const RangeValue>& range);

  std::size_t rows() const { return rows_; }
  std::size_t columns() const { return columns_; }
  const WorksheetValue& cell(std::size_t row, std::size_t column) const {  // 0-based
    return cells_[row * columns_ + column];
  }
  // The range's value, as every conversion first reads it.
  WorksheetValue Value() const;

  friend bool operator==(const RangeValue& a, const RangeValue& b);

 private:
  RangeValue() = default;
  std::size_t rows_ = 0, columns_ = 0;
  std::vector<WorksheetValue> cells_;
};

// The usual failure result: the Text "#VALUE!" (a text, not an Error value).
inline constexpr std::u16string_view kValueErrorText = u"#VALUE!";
// As a constant text (WorksheetValue::ConstantText): giving it costs no allocation.
const std::u16string& ValueErrorConstantText();
inline WorksheetValue ValueErrorText() { return WorksheetValue::ConstantText(ValueErrorConstantText()); }

// Convenience for building values in code and tests.
WorksheetValue TextValue(std::u16string_view text);

}  // namespace lorvane
