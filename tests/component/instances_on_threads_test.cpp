// Instances made on many threads at once, as the hosts' workers make them: the first of
// them may be the process's first, which also sets up what every instance shares.
// (Each test runs in a process of its own under CTest, so this one starts with nothing
// made.)
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "component/cls_lorvane.h"
#include "component/values/version.h"
#include "hosting/instance.h"

namespace lorvane {
namespace {

TEST(InstancesOnThreads, TheFirstInstancesOfAProcessMadeTogether) {
  constexpr int kThreads = 8;
  std::atomic<int> ready{0}, made{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();  // all start at once
      auto instance = CreateInstance();
      if (instance.ok() && (*instance)->Call("lvVERSION", {}).value() == TextValue(std::u16string(kVersionText))) ++made;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(made.load(), kThreads);
}

}  // namespace
}  // namespace lorvane
