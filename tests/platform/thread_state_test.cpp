#include "component/values/thread_state.h"

#include <gtest/gtest.h>

#include <thread>

#include "component/values/worksheet_value.h"

namespace lorvane {
namespace {

struct Counter {
  int calls = 0;
};

TEST(ThreadState, OneObjectPerThreadKeptFromCallToCall) {
  Counter* here = &ThreadState<Counter>();
  ++ThreadState<Counter>().calls;
  ++ThreadState<Counter>().calls;
  EXPECT_EQ(here, &ThreadState<Counter>());
  EXPECT_EQ(ThreadState<Counter>().calls, 2);

  Counter* there = nullptr;
  int calls_there = -1;
  std::thread other([&] {
    there = &ThreadState<Counter>();
    calls_there = ThreadState<Counter>().calls;
  });
  other.join();
  EXPECT_NE(there, here);
  EXPECT_EQ(calls_there, 0);
}

// A large object must not grow the library's TLS segment (see thread_state.h): it lives
// on the heap, and only its owner and the pointer are thread-local.
struct LargeState {
  char bytes[1 << 16] = {};
};

TEST(ThreadState, LargeObjectsWork) {
  LargeState& state = ThreadState<LargeState>();
  state.bytes[sizeof state.bytes - 1] = 'x';
  EXPECT_EQ(ThreadState<LargeState>().bytes[sizeof state.bytes - 1], 'x');
}

// A destructor that runs at the thread's end after the state is gone: WhileAlive gives
// nullptr, ThreadState an object that is still usable (never freed memory).
struct EndState {
  int uses = 0;
};
struct LateUser {
  bool* alive_at_end = nullptr;
  int* uses_at_end = nullptr;
  ~LateUser() {
    *alive_at_end = ThreadStateWhileAlive<EndState>() != nullptr;
    *uses_at_end = ++ThreadState<EndState>().uses;
  }
};

TEST(ThreadState, DestructorsLateInTheThreadsEndFindNoFreedState) {
  bool alive_at_end = true;
  int uses_at_end = 0;
  std::thread other([&] {
    // Made before the state, so destroyed after it.
    thread_local LateUser user;
    user.alive_at_end = &alive_at_end;
    user.uses_at_end = &uses_at_end;
    ThreadState<EndState>().uses = 5;
    EXPECT_EQ(ThreadStateWhileAlive<EndState>(), &ThreadState<EndState>());
  });
  other.join();
  EXPECT_FALSE(alive_at_end);
  EXPECT_EQ(uses_at_end, 1);  // a new object, not the destroyed one's 5
}

// A list held to the thread's very end gives its block back after the thread's spare
// block is gone; a list made and given back before that reuses the spare.
TEST(ThreadState, ListsGivenBackAtTheThreadsEnd) {
  const auto list = [](std::size_t n) {
    ArrayValue::ListBuilder builder(n);
    for (std::size_t k = 0; k < n; ++k) builder.Emplace(WorksheetValue::Number(static_cast<double>(k)));
    return WorksheetValue::Array(std::move(builder).Done());
  };
  std::size_t elements = 0;
  std::thread other([&] {
    thread_local WorksheetValue held;
    held = list(3);
    for (int row = 0; row < 3; ++row) elements += list(2).array().extent(1);
  });
  other.join();
  EXPECT_EQ(elements, 6u);
}

}  // namespace
}  // namespace lorvane
