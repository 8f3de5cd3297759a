/*
 * Starts the kernel singleton for a test, replaces the profiler's clock with static counters and
 * turns the results into short strings to compare. With a tickStep of 0 time stands still until a
 * test advances it, so the expected tick counts are exact. The counters are static and outlive a
 * test, so SetUp sets them again before it installs the clock. The tree is written recursively
 * through one iterator and the linear records in one pass.
 */
#pragma once
// The kernel's profiler on a clock that the test drives.
#include <gtest/gtest.h>

#include <string>

#include "ConfigSystem.h"
#include "Kernel.h"
#include "ProfileIterator.h"
#include "Profiler.h"

// Time for the profiler: it moves when a test advances it, and by `tickStep` at every reading of
// the cycle counter.
struct TestClock {
  static void Advance(Varnoth::UInt64 cycles) { ticks += cycles; }
  // Returns the count from before the step: with ticks at 1000 and tickStep at 1, two readings
  // give 1000 and 1001. This lets a test count the readings themselves.
  static Varnoth::UInt64 ReadTicks() {
    Varnoth::UInt64 now = ticks;
    ticks += tickStep;
    return now;
  }
  static Varnoth::ULong ReadMilliseconds() { return milliseconds; }

  static inline Varnoth::UInt64 ticks = 0;
  static inline Varnoth::ULong milliseconds = 0;
  static inline Varnoth::UInt64 tickStep = 0;
};

class ProfilerTest : public ::testing::Test {
protected:
  void SetUp() override {
    kernel.Init();
    profiler = kernel.GetProfileManager();
    config = kernel.GetConfigSystem();
    TestClock::ticks = 1000;
    TestClock::milliseconds = 0;
    TestClock::tickStep = 0;
    profiler->SetClock({TestClock::ReadTicks, TestClock::ReadMilliseconds});
  }
  void TearDown() override { kernel.Shutdown(); }

  // "Name calls/ticks {children}" of the last frame, children newest first.
  std::string Tree() {
    Varnoth::Core::CProfileIterator* iterator = profiler->GetIterator();
    std::string text = Describe(*iterator);
    profiler->ReleaseIterator(iterator);
    return text;
  }

  // "Name calls/ticks" of every linear record, in the vector's order.
  std::string Records() {
    Varnoth::Core::CLinearIterator* records = profiler->GetLinearIterator();
    std::string text;
    for (records->Begin(); !records->End(); records->Advance()) {
      if (!text.empty()) text += ", ";
      text += std::string(records->GetNodeName()) + " " + std::to_string(records->GetFrameCalls()) + "/" +
              std::to_string(records->GetTotalTicks());
    }
    profiler->ReleaseLinearIterator(records);
    return text;
  }

  Varnoth::Core::CKernel& kernel = Varnoth::Core::CKernel::GetInstance();
  // Borrowed from the kernel, like `config`: a test that shuts the kernel down must hold a
  // reference of its own to use the object afterwards.
  Varnoth::Core::CProfileManager* profiler = nullptr;
  Varnoth::Core::CConfigSystem* config = nullptr;

private:
  // Describes the iterator's current parent and comes back with the same parent, though current
  // has moved. The parent's own numbers are read first, because the recursion below moves the
  // iterator.
  static std::string Describe(Varnoth::Core::CProfileIterator& iterator) {
    std::string text = std::string(iterator.GetCurrentParentName()) + " " +
                       std::to_string(iterator.GetCurrentParentFrameCalls()) + "/" +
                       std::to_string(iterator.GetCurrentParentFrameTicks());
    std::string children;
    Varnoth::ULong index = 0;
    for (iterator.First(); !iterator.End(); iterator.Next(), ++index) {
      if (!children.empty()) children += " ";
      iterator.EnterChild(index);
      children += Describe(iterator);
      iterator.EnterParent();
      // The way back up loses the place among the siblings, so it is found again by counting. With
      // index 1, First gives child 0, one Next gives child 1, and the loop's own Next goes on to
      // child 2.
      iterator.First();
      for (Varnoth::ULong skip = 0; skip < index; ++skip) iterator.Next();
    }
    return children.empty() ? text : text + " {" + children + "}";
  }
};
