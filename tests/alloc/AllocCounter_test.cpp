// The allocation counter the benchmarks report allocations per frame with:
// it lives in its own small test program, since it replaces the global
// operator new for the whole process.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "AllocCounter.h"

namespace ts::bench {
namespace {

// Keeps the optimiser from dropping an allocation it can see is unused.
template <class T>
void Keep(T* p) {
  asm volatile("" : : "g"(p) : "memory");
}

TEST(AllocCounter, EveryFormOfNewCountsOnceAndDeleteNotAtAll) {
  struct Case {
    const char* what;
    void (*run)();
  };
  const Case cases[] = {
      {"new",
       [] {
         int* p = new int(1);
         Keep(p);
         delete p;
       }},
      {"new[]",
       [] {
         int* p = new int[8];
         Keep(p);
         delete[] p;
       }},
      {"nothrow new",
       [] {
         int* p = new (std::nothrow) int(2);
         Keep(p);
         delete p;
       }},
      {"zero-size new[]",
       [] {
         char* p = new char[0];
         Keep(p);
         delete[] p;
       }},
      {"make_unique",
       [] {
         auto p = std::make_unique<double>(3.0);
         Keep(p.get());
       }},
      {"vector reserve",
       [] {
         std::vector<int> v;
         v.reserve(100);
         Keep(v.data());
       }},
  };
  for (const Case& c : cases) {
    size_t before = AllocationCount();
    c.run();
    EXPECT_EQ(AllocationCount() - before, 1u) << c.what;
  }
}

TEST(AllocCounter, WorkWithoutTheHeapCountsNothing) {
  std::vector<int> v;
  v.reserve(64);
  std::string small = "short";  // held in the string itself
  size_t before = AllocationCount();
  for (int i = 0; i < 64; ++i) v.push_back(i);
  v.clear();
  small += "er";
  EXPECT_EQ(AllocationCount(), before);
  EXPECT_EQ(small, "shorter");
}

TEST(AllocCounter, AllocationsOnOtherThreadsAreCounted) {
  constexpr int kThreads = 4, kEach = 1000;
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  size_t before = AllocationCount();
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < kEach; ++i) {
        int* p = new int(i);
        Keep(p);
        delete p;
      }
    });
  for (auto& t : threads) t.join();
  // Starting a thread allocates its state too: at least every explicit one.
  size_t counted = AllocationCount() - before;
  EXPECT_GE(counted, static_cast<size_t>(kThreads * kEach));
  EXPECT_LE(counted, static_cast<size_t>(kThreads * kEach + 8 * kThreads));
}

}  // namespace
}  // namespace ts::bench
