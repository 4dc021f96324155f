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

}  // namespace
}  // namespace lorvane
