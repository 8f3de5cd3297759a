#include "Platform/MachineFaults.h"

namespace Varnoth::Platform::Testing {

namespace {

// Read at run time, so that the compiler sees neither the null pointer, nor the zero, nor the depth
// that would end the recursion (which is never reached).
int* volatile g_nowhere = nullptr;
volatile int g_zero = 0;
volatile int g_bottomless = -1;

}  // namespace

const int kNullWriteLine = __LINE__ + 3;
__attribute__((noinline, no_sanitize("undefined", "address"))) void WriteThroughNull() {
  int* nowhere = g_nowhere;
  *nowhere = 1;
}

__attribute__((noinline, no_sanitize("undefined"))) int DivideByZero() { return 100 / g_zero; }

// Each call takes a frame of its own that the compiler can neither drop nor turn into a loop.
__attribute__((noinline)) int RecurseWithoutEnd(int depth) {
  if (depth == g_bottomless) return 0;
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  return RecurseWithoutEnd(depth + 1) + frame[0];
}

}  // namespace Varnoth::Platform::Testing
