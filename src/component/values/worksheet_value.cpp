#include "component/values/worksheet_value.h"

#include "component/values/thread_state.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <limits>
#include <new>
#include <stdexcept>

namespace lorvane {

namespace {
const WorksheetValue& EmptyCell() {
  static const WorksheetValue empty;
  return empty;
}
}  // namespace

WorksheetValue WorksheetValue::Int16(int16_t number) {
  return Plain(ValueKind::kNumber, PlainData::OfNumber(static_cast<double>(number), NumberType::kInt16));
}
WorksheetValue WorksheetValue::Int32(int32_t number) {
  return Plain(ValueKind::kNumber, PlainData::OfNumber(static_cast<double>(number), NumberType::kInt32));
}
WorksheetValue WorksheetValue::Error(int32_t host_error_number) {
  return Plain(ValueKind::kError, PlainData::OfError(host_error_number));
}

void WorksheetValue::WrongKind() { throw std::logic_error("WorksheetValue: accessor of another kind"); }

void WorksheetValue::CopyOwned(const WorksheetValue& other) {
  switch (rep()) {
    case Rep::kPlain: plain_ = other.plain_; break;
    case Rep::kOwnedText: new (&text_) std::u16string(other.text_); break;
    case Rep::kRange: new (&range_) std::shared_ptr<const RangeValue>(other.range_); break;
    case Rep::kArray: new (&array_) std::shared_ptr<const ArrayValue>(other.array_); break;
  }
}

void WorksheetValue::MoveAssignOwned(WorksheetValue& other) noexcept {
  // Taken out first: `other` may live inside what this value is about to destroy.
  WorksheetValue taken(std::move(other));
  DestroyOwned();
  tag_ = taken.tag_;
  MoveFrom(taken);
}

void WorksheetValue::DestroyShared() noexcept {
  if (rep() == Rep::kRange) {
    range_.~shared_ptr();
  } else if (rep() == Rep::kArray) {
    array_.~shared_ptr();
  }
}

const std::u16string& ConstantTextOf(std::u16string_view text) {
  // Never destroyed: values holding it may be read by the last thread to end.
  return *new std::u16string(text);
}

bool operator==(const WorksheetValue& a, const WorksheetValue& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case ValueKind::kEmpty:
    case ValueKind::kMissing: return true;
    case ValueKind::kText: return a.text() == b.text();
    case ValueKind::kNumber: return a.number() == b.number() || (a.number() != a.number() && b.number() != b.number());
    case ValueKind::kBoolean: return a.boolean() == b.boolean();
    case ValueKind::kError: return a.error_number() == b.error_number();
    case ValueKind::kRange: return a.range() == b.range();
    case ValueKind::kArray: return a.array() == b.array();
  }
  return false;
}

std::shared_ptr<const ArrayValue> ArrayValue::OneDimensional(std::vector<WorksheetValue> elements,
                                                             int32_t lower_bound) {
  auto array = std::make_shared<ArrayValue>(Key{});
  array->dimensions_ = 1;
  array->lower_[0] = lower_bound;
  array->extent_[0] = elements.size();
  array->extent_[1] = 1;
  array->elements_ = std::move(elements);
  return array;
}

std::shared_ptr<const ArrayValue> ArrayValue::TwoDimensional(std::size_t rows, std::size_t columns,
                                                             std::vector<WorksheetValue> elements,
                                                             int32_t row_lower_bound,
                                                             int32_t column_lower_bound) {
  assert(elements.size() == rows * columns);
  auto array = std::make_shared<ArrayValue>(Key{});
  array->dimensions_ = 2;
  array->lower_[0] = row_lower_bound;
  array->lower_[1] = column_lower_bound;
  array->extent_[0] = rows;
  array->extent_[1] = columns;
  array->elements_ = std::move(elements);
  return array;
}

std::shared_ptr<const ArrayValue> ArrayValue::CrossList(std::vector<WorksheetValue> elements) {
  auto array = std::make_shared<ArrayValue>(Key{});
  array->dimensions_ = 2;
  array->cross_ = true;
  array->extent_[0] = elements.size();
  array->extent_[1] = elements.size();
  array->elements_ = std::move(elements);
  return array;
}

namespace {

// The block of the last short list that the thread gave back, kept for its next list of
// the same size: a column of list results, each given back before the next row's is
// made, then allocates once instead of at every row, where the allocator's malloc and
// free of the block cost as much as making a short list's elements. A list given back
// after the thread's state is gone (at its very end) is simply freed.
struct SpareListBlock {
  static constexpr std::size_t kMostBytes = 1024;
  void* block = nullptr;
  std::size_t bytes = 0;  // of the block kept; 0 when none is

  SpareListBlock() = default;
  SpareListBlock(const SpareListBlock&) = delete;
  SpareListBlock& operator=(const SpareListBlock&) = delete;
  ~SpareListBlock() { ::operator delete(block); }
};

// The thread's spare block, made on first use; nullptr at the thread's very end, or when
// there is no memory to make it.
SpareListBlock* Spare() noexcept {
  try {
    return ThreadStateWhileAlive<SpareListBlock>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// A block of `bytes` for a list: the spare one when it has that size.
void* NewListBlock(std::size_t bytes) {
  SpareListBlock* spare = Spare();
  if (spare != nullptr && spare->bytes == bytes) {
    spare->bytes = 0;
    return std::exchange(spare->block, nullptr);
  }
  return ::operator new(bytes);
}

// Gives a list's block back: kept as the spare when none is kept and it is short.
void DeleteListBlock(void* block, std::size_t bytes) noexcept {
  SpareListBlock* spare = bytes <= SpareListBlock::kMostBytes ? Spare() : nullptr;
  if (spare != nullptr && spare->block == nullptr) {
    spare->block = block;
    spare->bytes = bytes;
    return;
  }
  ::operator delete(block);
}

// An allocator for std::allocate_shared that gives the block of the shared array room for
// `capacity` elements after it, and says where (in *room): an array made with it and its
// elements take one allocation. The block is the only thing it allocates.
template <class T>
struct WithRoomFor {
  using value_type = T;
  WithRoomFor(std::size_t capacity_, WorksheetValue** room_) : capacity(capacity_), room(room_) {}
  template <class U>
  WithRoomFor(const WithRoomFor<U>& other) : capacity(other.capacity), room(other.room) {}  // NOLINT

  // The block, rounded up so that the elements after it are aligned.
  static constexpr std::size_t kBlock = (sizeof(T) + alignof(WorksheetValue) - 1) / alignof(WorksheetValue) *
                                        alignof(WorksheetValue);
  T* allocate(std::size_t n) {
    if (n != 1 || capacity > (std::numeric_limits<std::size_t>::max() - kBlock) / sizeof(WorksheetValue))
      throw std::length_error("ArrayValue: too many list elements");
    char* block = static_cast<char*>(NewListBlock(Bytes()));
    *room = reinterpret_cast<WorksheetValue*>(block + kBlock);
    return reinterpret_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t) noexcept { DeleteListBlock(block, Bytes()); }
  std::size_t Bytes() const { return kBlock + capacity * sizeof(WorksheetValue); }
  template <class U>
  bool operator==(const WithRoomFor<U>& other) const {
    return capacity == other.capacity && room == other.room;
  }

  std::size_t capacity;
  WorksheetValue** room;
};

}  // namespace

ArrayValue::ListBuilder::ListBuilder(std::size_t capacity) {
  WorksheetValue* room = nullptr;
  array_ = std::allocate_shared<ArrayValue>(WithRoomFor<ArrayValue>(capacity, &room), Key{}, &room);
  next_ = room;
  end_ = room + capacity;
}

ArrayValue::ArrayValue(Key, WorksheetValue* const* room) : dimensions_(2), cross_(true), extent_{0, 0}, room_(*room) {}

ArrayValue::~ArrayValue() {
  std::destroy(room_, room_ + room_size_);
}

void ArrayValue::NoRoomLeft() { throw std::logic_error("ArrayValue: more list elements than its room"); }

uint64_t ArrayValue::cell_count() const {
  return static_cast<uint64_t>(extent_[0]) * static_cast<uint64_t>(dimensions_ == 2 ? extent_[1] : 1);
}

const WorksheetValue& ArrayValue::at_offset(std::size_t row, std::size_t column) const {
  if (cross_) {
    const std::span<const WorksheetValue> list = list_elements();
    if (column == 0) return list[row];
    if (row == 0) return list[column];
    return EmptyCell();
  }
  return elements_[row * extent_[1] + column];
}

const WorksheetValue& ArrayValue::at(int64_t index) const {
  return at_offset(static_cast<std::size_t>(index - lower_[0]), 0);
}

const WorksheetValue& ArrayValue::at(int64_t row, int64_t column) const {
  return at_offset(static_cast<std::size_t>(row - lower_[0]), static_cast<std::size_t>(column - lower_[1]));
}

bool operator==(const ArrayValue& a, const ArrayValue& b) {
  if (a.dimensions_ != b.dimensions_) return false;
  for (int d = 0; d < 2; ++d) {
    if (a.extent_[d] != b.extent_[d]) return false;
    if (d < a.dimensions_ && a.lower_[d] != b.lower_[d]) return false;
  }
  if (a.cross_ && b.cross_) return std::ranges::equal(a.list_elements(), b.list_elements());
  for (std::size_t r = 0; r < a.extent_[0]; ++r)
    for (std::size_t c = 0; c < a.extent_[1]; ++c)
      if (!(a.at_offset(r, c) == b.at_offset(r, c))) return false;
  return true;
}

std::shared_ptr<const RangeValue> RangeValue::Make(std::size_t rows, std::size_t columns,
                                                   std::vector<WorksheetValue> cells) {
  assert(cells.size() == rows * columns);
  std::shared_ptr<RangeValue> range(new RangeValue);
  range->rows_ = rows;
  range->columns_ = columns;
  range->cells_ = std::move(cells);
  return range;
}

std::shared_ptr<const RangeValue> RangeValue::SingleCell(WorksheetValue cell) {
  std::vector<WorksheetValue> cells;
  cells.push_back(std::move(cell));
  return Make(1, 1, std::move(cells));
}

WorksheetValue* RangeValue::UnsharedSingleCell(const std::shared_ptr<const RangeValue>& range) {
  if (!range || range.use_count() != 1 || range->rows_ != 1 || range->columns_ != 1) return nullptr;
  // use_count reads the count without ordering: the fence orders this thread's writes
  // after the last other owner's release of the range.
  std::atomic_thread_fence(std::memory_order_acquire);
  // Every range is made by Make, not const, so writing through the pointer is defined.
  return &const_cast<RangeValue&>(*range).cells_[0];
}

WorksheetValue RangeValue::Value() const {
  if (rows_ == 1 && columns_ == 1) return cells_[0];
  return WorksheetValue::Array(ArrayValue::TwoDimensional(rows_, columns_, cells_));
}

bool operator==(const RangeValue& a, const RangeValue& b) {
  return a.rows_ == b.rows_ && a.columns_ == b.columns_ && a.cells_ == b.cells_;
}

const std::u16string& ValueErrorConstantText() {
  static const std::u16string& text = ConstantTextOf(kValueErrorText);
  return text;
}

WorksheetValue TextValue(std::u16string_view text) { return WorksheetValue::Text(std::u16string(text)); }

}  // namespace lorvane
