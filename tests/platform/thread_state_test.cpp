#include "platform/thread_state.h"

#include <gtest/gtest.h>

#include <thread>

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

}  // namespace
}  // namespace lorvane
