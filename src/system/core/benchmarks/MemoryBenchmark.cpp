// Small-object allocation and release: the engine heap against the C library's heap, on the same
// workload. Not part of the test run: build/benchmarks/MemoryBenchmark.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "Kernel.h"
#include "MemoryManager.h"

namespace {

constexpr std::size_t kBatch = 1000;

// The same sizes and release order for both heaps.
struct Workload {
  std::vector<Varnoth::ULong> sizes;
  std::vector<std::size_t> releaseOrder;

  Workload() {
    std::mt19937 random(1215);
    std::uniform_int_distribution<Varnoth::ULong> size(1, 512);
    for (std::size_t i = 0; i < kBatch; ++i) {
      sizes.push_back(size(random));
      releaseOrder.push_back(i);
    }
    std::shuffle(releaseOrder.begin(), releaseOrder.end(), random);
  }
};

const Workload& TheWorkload() {
  static const Workload workload;
  return workload;
}

template <void* (*Allocate)(Varnoth::ULong), void (*Release)(void*)>
void AllocateAndRelease(benchmark::State& state) {
  const Workload& workload = TheWorkload();
  std::vector<void*> blocks(kBatch);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) blocks[i] = Allocate(workload.sizes[i]);
    benchmark::DoNotOptimize(blocks.data());
    for (std::size_t i : workload.releaseOrder) Release(blocks[i]);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

void* CHeapAllocate(Varnoth::ULong size) { return std::malloc(size); }

BENCHMARK(AllocateAndRelease<VarnothNew, VarnothDelete>)->Name("EngineHeap/SmallObjects");
BENCHMARK(AllocateAndRelease<CHeapAllocate, std::free>)->Name("CHeap/SmallObjects");

}  // namespace

int main(int argc, char** argv) {
  Varnoth::Core::CKernel& kernel = Varnoth::Core::CKernel::GetInstance();
  kernel.Init();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kernel.Shutdown();
  return 0;
}
