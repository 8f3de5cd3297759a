// The kernel's start as the launcher does it (Init, then every library of the run tree's engine and
// product folders registered, then Shutdown, which unloads them) beside a bare loop that opens and
// closes the same files, in one run; it prints the start's time as a multiple of the bare loop's, and
// that of registering the libraries alone (the start less the kernel's Init and Shutdown without them).
// Run in the run tree (`make bench`); not a test.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Kernel.h"

namespace {

namespace fs = std::filesystem;

// The run tree's folders the launcher registers, in its order.
constexpr const char kEngineDirectory[] = "VarnothEngine";
constexpr const char kProductDirectory[] = "Mirevo++";

// The modules of both folders, each folder in name order.
std::vector<fs::path> RunTreeModules() {
  std::vector<fs::path> modules;
  for (const char* folder : {kEngineDirectory, kProductDirectory}) {
    std::vector<fs::path> inFolder;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file() && entry.path().extension() == ".so") inFolder.push_back(fs::absolute(entry.path()));
    }
    std::sort(inFolder.begin(), inFolder.end());
    modules.insert(modules.end(), inFolder.begin(), inFolder.end());
  }
  return modules;
}

void KernelStart(benchmark::State& state) {
  Varnoth::Core::CKernel& kernel = Varnoth::Core::CKernel::GetInstance();
  for (auto _ : state) {
    kernel.Init();
    kernel.RegisterDirectory(kEngineDirectory);
    kernel.RegisterDirectory(kProductDirectory);
    kernel.Shutdown();
  }
}

// The start without the libraries: what the start costs beyond opening them.
void KernelAlone(benchmark::State& state) {
  Varnoth::Core::CKernel& kernel = Varnoth::Core::CKernel::GetInstance();
  for (auto _ : state) {
    kernel.Init();
    kernel.Shutdown();
  }
}

// Opened as the kernel opens a module, closed last first.
void BareOpens(benchmark::State& state) {
  const std::vector<fs::path> modules = RunTreeModules();
  if (modules.empty()) state.SkipWithError("no modules: run it in the run tree");
  std::vector<void*> opened;
  for (auto _ : state) {
    for (const fs::path& module : modules) {
      void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle == nullptr) {
        state.SkipWithError(dlerror());
        break;
      }
      opened.push_back(handle);
    }
    for (auto handle = opened.rbegin(); handle != opened.rend(); ++handle) dlclose(*handle);
    opened.clear();
  }
}

class CRatioReporter : public benchmark::BenchmarkReporter {
public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        std::printf("%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
        continue;
      }
      m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
      std::printf("%-12s %10.2f ms\n", run.benchmark_name().c_str(), run.GetAdjustedRealTime());
    }
  }
  void Finalize() override {
    const auto kernel = m_times.find("KernelStart"), alone = m_times.find("KernelAlone"), bare = m_times.find("BareOpens");
    if (kernel == m_times.end() || bare == m_times.end() || bare->second <= 0) return;
    std::printf("Kernel start with the run tree's libraries: %.2f times the bare loop's (goal: at most 1.5)\n",
                kernel->second / bare->second);
    if (alone == m_times.end()) return;
    std::printf("Of it, registering the libraries (the start less the kernel alone): %.2f times the bare loop's\n",
                (kernel->second - alone->second) / bare->second);
  }

private:
  std::map<std::string, double> m_times;
};

}  // namespace

BENCHMARK(KernelStart)->Unit(benchmark::kMillisecond);
BENCHMARK(KernelAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BareOpens)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CRatioReporter ratios;
  benchmark::RunSpecifiedBenchmarks(&ratios);
  benchmark::Shutdown();
  return 0;
}
