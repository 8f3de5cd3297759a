// The engine heap, the C library's heap and mimalloc replaying the same pre-generated allocation
// traces in one run, on one thread, taking turns. The engine heap runs as the kernel leaves it:
// live statistics on, fill bytes written, cycle counters sampled. Not part of the test run:
// `make bench`.
//
// mimalloc is opened privately and only mi_malloc and mi_free are taken from it: its library also
// defines malloc and free, which must not replace the C library's for the process.
#include <dlfcn.h>
#include <malloc.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Kernel.h"
#include "MemoryManager.h"
#include "memory/MemoryData.h"
#include "memory/SmallPageTable.h"

namespace {

using Varnoth::ULong;
using Varnoth::Core::CKernel;
using Varnoth::Core::CMemoryManager;

constexpr int kRepetitions = 9;

struct Trace;

// Each heap replays a trace through a loop of its own, which calls the heap's functions directly,
// as a program does: no call through a pointer, and no wrapper that one heap pays and not another.
struct Heap {
  const char* name;
  void (*replay)(const Trace&, std::vector<void*>&);
};

// One step of a trace: a block of `size` bytes into `slot`, or, with size kRelease, the block of
// `slot` released.
struct Step {
  static constexpr std::uint32_t kRelease = UINT32_MAX;
  std::uint32_t slot;
  std::uint32_t size;
};

struct Trace {
  std::vector<Step> steps;
  std::size_t slots = 0;
};

// Mostly small blocks, as C++ containers and strings ask for, now and then a large one.
std::uint32_t MixedSize(std::mt19937& random) {
  int percent = std::uniform_int_distribution<int>(0, 999)(random);
  auto between = [&](std::uint32_t low, std::uint32_t high) {
    return std::uniform_int_distribution<std::uint32_t>(low, high)(random);
  };
  if (percent < 600) return between(8, 64);
  if (percent < 850) return between(65, 256);
  if (percent < 950) return between(257, 512);
  if (percent < 995) return between(513, 4096);
  return between(4097, 65536);
}

// Blocks of random lifetimes around a live set of `live` blocks, all released at the end.
Trace MixedTrace(std::size_t allocations, std::size_t live) {
  std::mt19937 random(20240611);
  Trace trace;
  std::vector<std::uint32_t> liveSlots, freeSlots;
  auto release = [&](std::size_t index) {
    std::uint32_t slot = liveSlots[index];
    liveSlots[index] = liveSlots.back();
    liveSlots.pop_back();
    freeSlots.push_back(slot);
    trace.steps.push_back({slot, Step::kRelease});
  };
  for (std::size_t made = 0; made < allocations;) {
    bool allocate = liveSlots.size() < live / 2 || (liveSlots.size() < live * 3 / 2 && random() % 2 == 0);
    if (allocate) {
      std::uint32_t slot = static_cast<std::uint32_t>(trace.slots);
      if (freeSlots.empty()) {
        ++trace.slots;
      } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
      }
      liveSlots.push_back(slot);
      trace.steps.push_back({slot, MixedSize(random)});
      ++made;
    } else {
      release(std::uniform_int_distribution<std::size_t>(0, liveSlots.size() - 1)(random));
    }
  }
  while (!liveSlots.empty()) release(liveSlots.size() - 1);
  return trace;
}

// `perFrame` blocks each frame, each released `lifetime` frames later in shuffled order.
Trace FrameTrace(std::size_t frames, std::size_t perFrame, std::size_t lifetime) {
  std::mt19937 random(1215);
  Trace trace;
  trace.slots = perFrame * (lifetime + 1);
  std::vector<std::uint32_t> order(perFrame);
  for (std::size_t frame = 0; frame < frames + lifetime; ++frame) {
    if (frame < frames) {
      std::uint32_t first = static_cast<std::uint32_t>(frame % (lifetime + 1) * perFrame);
      for (std::size_t i = 0; i < perFrame; ++i) {
        std::uint32_t size = std::uniform_int_distribution<std::uint32_t>(8, 256)(random);
        trace.steps.push_back({first + static_cast<std::uint32_t>(i), size});
      }
    }
    if (frame >= lifetime) {
      std::uint32_t first = static_cast<std::uint32_t>((frame - lifetime) % (lifetime + 1) * perFrame);
      for (std::size_t i = 0; i < perFrame; ++i) order[i] = first + static_cast<std::uint32_t>(i);
      std::shuffle(order.begin(), order.end(), random);
      for (std::uint32_t slot : order) trace.steps.push_back({slot, Step::kRelease});
    }
  }
  return trace;
}

template <class Allocate, class Release>
void Replay(const Trace& trace, std::vector<void*>& slots) {
  for (const Step& step : trace.steps) {
    if (step.size == Step::kRelease) {
      Release{}(slots[step.slot]);
    } else {
      slots[step.slot] = Allocate{}(step.size);
    }
  }
}

using EngineAllocate = decltype([](std::uint32_t size) { return VarnothNew(size); });
using EngineRelease = decltype([](void* block) { VarnothDelete(block); });
using CAllocate = decltype([](std::uint32_t size) { return std::malloc(size); });
using CRelease = decltype([](void* block) { std::free(block); });
// mimalloc is found at run time.
void* (*g_miMalloc)(std::size_t) = nullptr;
void (*g_miFree)(void*) = nullptr;
using MiAllocate = decltype([](std::uint32_t size) { return g_miMalloc(size); });
using MiRelease = decltype([](void* block) { g_miFree(block); });

// Processor time of the calling thread: time while other processes of a loaded machine run
// instead does not count.
double ThreadNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Nanoseconds per step of each heap, the best of several replays after one to warm up. The heaps
// take turns, so that a change of the machine's load meets all of them alike.
std::vector<double> NanosecondsPerStep(const Trace& trace, const std::vector<Heap>& heaps) {
  std::vector<std::vector<void*>> slots(heaps.size(), std::vector<void*>(trace.slots));
  for (std::size_t heap = 0; heap < heaps.size(); ++heap) heaps[heap].replay(trace, slots[heap]);
  std::vector<double> best(heaps.size(), 1e30);
  for (int run = 0; run < kRepetitions; ++run) {
    for (std::size_t heap = 0; heap < heaps.size(); ++heap) {
      double start = ThreadNanoseconds();
      heaps[heap].replay(trace, slots[heap]);
      double spent = ThreadNanoseconds() - start;
      best[heap] = std::min(best[heap], spent / static_cast<double>(trace.steps.size()));
    }
  }
  return best;
}

std::vector<double> Measure(const char* title, const Trace& trace, const std::vector<Heap>& heaps) {
  std::printf("%s (%zu calls)\n", title, trace.steps.size());
  std::vector<double> results = NanosecondsPerStep(trace, heaps);
  for (std::size_t i = 0; i < heaps.size(); ++i) {
    std::printf("  %-34s %7.2f ns per call\n", heaps[i].name, results[i]);
  }
  for (std::size_t i = 1; i < heaps.size(); ++i) {
    std::printf("  %s / %s: %.2f\n", heaps[0].name, heaps[i].name, results[0] / results[i]);
  }
  return results;
}

const CMemoryManager& Manager() { return *CKernel::GetInstance().GetMemoryManager(); }

// What the engine heap has taken from the system: the region's committed pages and the records
// of its small pages.
std::size_t EngineFootprint() {
  const Varnoth::Core::CMemoryData& data = Manager().GetMemoryData();
  std::size_t smallPages = static_cast<std::size_t>(data.GetHighEnd() - data.GetHighBottom()) /
                           Varnoth::Core::CSmallPageTable::kPageSize;
  return data.GetCommittedSize() + smallPages * sizeof(Varnoth::Core::SmallPage);
}

// The memory each heap holds for the live blocks of the frame trace at its peak.
void CompareFootprints(std::size_t frames, std::size_t perFrame) {
  std::mt19937 random(1215);
  std::vector<std::uint32_t> sizes(frames * perFrame);
  for (std::uint32_t& size : sizes) size = std::uniform_int_distribution<std::uint32_t>(8, 256)(random);
  std::size_t requested = 0;
  for (std::uint32_t size : sizes) requested += size;
  std::vector<void*> blocks(sizes.size());

  ULong engineUsedBefore = const_cast<CMemoryManager&>(Manager()).GetMemoryStatus().uiMemoryUsedCurrent;
  std::size_t engineBefore = EngineFootprint();
  for (std::size_t i = 0; i < sizes.size(); ++i) blocks[i] = VarnothNew(sizes[i]);
  ULong engineUsed = const_cast<CMemoryManager&>(Manager()).GetMemoryStatus().uiMemoryUsedCurrent - engineUsedBefore;
  std::size_t engineTaken = EngineFootprint() - engineBefore;
  for (void* block : blocks) VarnothDelete(block);

  struct mallinfo2 before = mallinfo2();
  for (std::size_t i = 0; i < sizes.size(); ++i) blocks[i] = std::malloc(sizes[i]);
  struct mallinfo2 after = mallinfo2();
  for (void* block : blocks) std::free(block);
  std::size_t cUsed = after.uordblks - before.uordblks;
  std::size_t cTaken = (after.arena + after.hblkhd) - (before.arena + before.hblkhd);

  auto mb = [](std::size_t bytes) { return static_cast<double>(bytes) / 1048576.0; };
  std::printf("Memory for %zu live blocks of 8 to 256 bytes (%.1f MB asked for)\n", sizes.size(), mb(requested));
  std::printf("  engine heap: %.1f MB in blocks (%.2f x), %.1f MB taken from the system (%.2f x)\n", mb(engineUsed),
              static_cast<double>(engineUsed) / static_cast<double>(requested), mb(engineTaken),
              static_cast<double>(engineTaken) / static_cast<double>(requested));
  std::printf("  C heap:      %.1f MB in blocks (%.2f x), %.1f MB taken from the system (%.2f x)\n", mb(cUsed),
              static_cast<double>(cUsed) / static_cast<double>(requested), mb(cTaken),
              static_cast<double>(cTaken) / static_cast<double>(requested));
}

template <class F>
F Symbol(void* library, const char* name) {
  void* symbol = library != nullptr ? dlsym(library, name) : nullptr;
  if (symbol == nullptr) {
    std::fprintf(stderr, "%s not found in %s\n", name, MIMALLOC_LIBRARY);
    std::exit(1);
  }
  return reinterpret_cast<F>(symbol);
}

}  // namespace

int main() {
  void* mimalloc = dlopen(MIMALLOC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  g_miMalloc = Symbol<void* (*)(std::size_t)>(mimalloc, "mi_malloc");
  g_miFree = Symbol<void (*)(void*)>(mimalloc, "mi_free");
  if (dlsym(RTLD_DEFAULT, "malloc") == reinterpret_cast<void*>(g_miMalloc)) {
    std::fprintf(stderr, "mimalloc has replaced the C library's malloc\n");
    return 1;
  }

  CKernel& kernel = CKernel::GetInstance();
  kernel.SetReservedMemory(1u << 30);
  kernel.Init();  // the engine heap with live statistics on, as the kernel leaves it

  const std::vector<Heap> heaps = {
      {"engine heap (VarnothNew/Delete)", Replay<EngineAllocate, EngineRelease>},
      {"C heap (malloc/free)", Replay<CAllocate, CRelease>},
      {"mimalloc (mi_malloc/mi_free)", Replay<MiAllocate, MiRelease>},
  };
  std::printf("Cycle counters time one call in %u\n\n", CMemoryManager::GetCycleSamplePeriod());
  // In a child, so that neither the region nor the C heap is left grown for the timings.
  std::fflush(stdout);
  if (pid_t child = fork(); child == 0) {
    CompareFootprints(128, 5000);
    std::fflush(stdout);
    _exit(0);
  } else if (child > 0) {
    waitpid(child, nullptr, 0);
  }
  std::printf("\n");

  Measure("Mixed sizes (60% 8-64 B, 25% -256 B, 10% -512 B, 5% -64 KB), about 4000 live blocks",
          MixedTrace(1000000, 4000), heaps);

  std::printf("\nFrames of 5000 blocks of 8-256 B, each released some frames later in shuffled order\n");
  std::vector<std::vector<double>> byLifetime;
  const std::size_t lifetimes[] = {1, 16, 128};
  for (std::size_t lifetime : lifetimes) {
    std::string title = "  lifetime " + std::to_string(lifetime) + " frames, " +
                        std::to_string(lifetime * 5000) + " live blocks";
    byLifetime.push_back(Measure(title.c_str(), FrameTrace(200, 5000, lifetime), heaps));
  }
  std::printf("  cost per call at %zu live blocks against %zu:", lifetimes[2] * 5000, lifetimes[0] * 5000);
  for (std::size_t heap = 0; heap < heaps.size(); ++heap) {
    std::printf(" %s %.2f x%s", heaps[heap].name, byLifetime[2][heap] / byLifetime[0][heap],
                heap + 1 < heaps.size() ? "," : "\n");
  }

  std::printf("\nEvery call timed (cycle sample period 1)\n");
  ULong period = CMemoryManager::GetCycleSamplePeriod();
  CMemoryManager::SetCycleSamplePeriod(1);
  Measure("Mixed sizes, as above", MixedTrace(1000000, 4000), {heaps[0], heaps[1]});
  CMemoryManager::SetCycleSamplePeriod(period);

  kernel.Shutdown();
  return 0;
}
