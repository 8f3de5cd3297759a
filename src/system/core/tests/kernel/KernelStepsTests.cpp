// The order in which Init starts the core services and Shutdown stops them, as seen from outside
// the kernel after each step.
#include <gtest/gtest.h>

#include <exception>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "MemoryManager.h"
#include "Platform/Process.h"

using namespace Varnoth;
using Varnoth::Core::CConfigSystem;
using Varnoth::Core::CKernel;

namespace {

using Facts = std::set<std::string>;
using Trace = std::vector<std::pair<std::string, Facts>>;

// Filled by Observe, which is a plain function and has no test object to write to, so the trace
// lives at namespace scope and SetUp has to empty it.
Trace g_trace;

// Only its address matters: SetUp installs it, and SeeKernel reports the fact "terminate handler"
// once some other handler has taken its place.
[[noreturn]] void TestTerminate() { std::abort(); }

// The kernel has no direct question for this. IsRegistered raises a CException while there is no
// registry, so its answer is ignored and only the raise counts.
bool RegistryExists(CKernel& kernel) {
  try {
    kernel.IsRegistered(0u);
    return true;
  } catch (const Core::CException&) {
    return false;
  }
}

bool AllExist(CConfigSystem& config, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (!config.ExistProperty(key)) return false;
  }
  return true;
}

// A group of keys counts as one fact and is reported only when all its keys are there, so a step
// that published half of a group would show up as a missing fact.
void AddConfigurationFacts(CConfigSystem& config, Facts& facts) {
  facts.insert("configuration");
  if (config.ExistProperty("ControlCenter.hWnd")) facts.insert("console");
  if (AllExist(config, {"Kernel.sCompiledDate", "Kernel.sCompiledTime", "Kernel.sVersion"})) facts.insert("version");
  if (AllExist(config, {"MemoryManager.Dump", "ExecScript", "RegisterDirectory"})) facts.insert("service commands");
  if (AllExist(config, {"Kernel.ShowModules", "Kernel.Log", "Kernel.Error", "Kernel.Warning", "Kernel.Crash",
                        "Kernel.SendInfoToServer"})) {
    facts.insert("kernel commands");
  }
  if (AllExist(config, {"Kernel.sSystemName", "Kernel.bUnicodeOS", "CPU.vendorName", "CPU.e3dnow"})) {
    facts.insert("system keys");
  }
  // The statistics are published the moment they are switched on; till then they read 0.
  if (config.ExistProperty("MemoryManager.iAllocsTotal") && config.GetPropertyInt32("MemoryManager.iAllocsTotal") > 0) {
    facts.insert("statistics");
  }
}

// Builds the whole state anew at each call from the kernel's public getters. It must work at any
// step, so the configuration is looked into only when its pointer is not null.
Facts SeeKernel() {
  CKernel& kernel = CKernel::GetInstance();
  Facts facts;
  if (std::get_terminate() != &TestTerminate) facts.insert("terminate handler");
  if (ILogger* logger = kernel.GetLogger(); logger != nullptr && logger->GetImplID() == Core::CNullLogger::implID) {
    facts.insert("null logger");
  }
  if (kernel.GetMemoryManager()->IsInitialised()) facts.insert("heap");
  if (RegistryExists(kernel)) facts.insert("registry");
  if (CConfigSystem* config = kernel.GetConfigSystem()) AddConfigurationFacts(*config, facts);
  // Linux keeps at most 15 characters of a thread name, and this text is exactly 15 long.
  if (Platform::CurrentThreadName() == "VarnothMainThre") facts.insert("thread name");
  if (kernel.GetVirtualFileSystem() != nullptr) facts.insert("file system");
  if (kernel.GetProfileManager() != nullptr) facts.insert("profiler");
  return facts;
}

void Observe(const char* step) { g_trace.emplace_back(step, SeeKernel()); }

// Each step with what it adds to what was there before it, or takes away ("-fact"); several
// changes are separated by ", ".
Trace Expected(Facts facts, const std::vector<std::pair<std::string, std::string>>& steps) {
  Trace trace;
  for (const auto& [step, changes] : steps) {
    std::size_t start = 0;
    // For "configuration, console" the first separator is at 13, so the first change is characters
    // 0 to 12 and the next search starts at 15. An empty text skips the loop, and the step repeats
    // the facts before it.
    while (start < changes.size()) {
      std::size_t end = changes.find(", ", start);
      std::string change = changes.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (change[0] == '-') {
        facts.erase(change.substr(1));
      } else {
        facts.insert(change);
      }
      start = end == std::string::npos ? changes.size() : end + 2;
    }
    trace.emplace_back(step, facts);
  }
  return trace;
}

// The terminate handler and the thread name are not taken away by any of these steps, so both
// outlive a Shutdown.
const std::vector<std::pair<std::string, std::string>> kShutdownSteps = {
    {"keys and commands", "-statistics, -service commands, -version, -kernel commands, -system keys"},
    {"profiler", "-profiler"},
    {"virtual file system", "-file system"},
    {"console", "-console"},
    {"configuration", "-configuration"},
    {"registry", "-registry"},
    {"memory manager", "-heap"},
    {"logger", "-null logger"},
};

class KernelStepsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Runs before the observer is set, so stopping whatever an earlier test left behind is not
    // recorded. The handler and the thread name survive Shutdown and are reset by hand below.
    kernel.Shutdown();
    std::set_terminate(TestTerminate);
    Platform::SetCurrentThreadName("CoreTests");
    g_trace.clear();
    CKernel::SetStepObserver(Observe);
  }
  void TearDown() override {
    // The observer goes first, otherwise the closing Shutdown would be recorded too.
    CKernel::SetStepObserver(nullptr);
    kernel.Shutdown();
  }

  CKernel& kernel = CKernel::GetInstance();
};

}  // namespace

TEST_F(KernelStepsTest, InitStartsTheServicesInItsOrder) {
  kernel.Init();

  // Init puts its handler in before it calls Shutdown, so that fact is already present in all
  // eight shutdown steps that follow.
  Trace expected = Expected({}, {{"terminate handler", "terminate handler"}});
  // Shutdown comes next and finds nothing to stop.
  for (const auto& [step, change] : kShutdownSteps) expected.emplace_back(step, Facts{"terminate handler"});
  // The list starts from the one fact left and opens with the step "shutdown", which changes
  // nothing. With the first step and the eight of Shutdown the trace has 22 entries.
  Trace started = Expected({"terminate handler"}, {{"shutdown", ""},
                                                   {"null logger", "null logger"},
                                                   {"memory manager", "heap"},
                                                   {"registry", "registry"},
                                                   {"configuration and console", "configuration, console"},
                                                   {"kernel keys", "version"},
                                                   {"service commands", "service commands"},
                                                   {"kernel commands", "kernel commands"},
                                                   {"thread name", "thread name"},
                                                   {"system and processor keys", "system keys"},
                                                   {"virtual file system", "file system"},
                                                   {"profiler", "profiler"},
                                                   {"realtime statistics", "statistics"}});
  expected.insert(expected.end(), started.begin(), started.end());
  EXPECT_EQ(g_trace, expected);
}

TEST_F(KernelStepsTest, ShutdownStopsTheServicesInReverseAndInitOverARunningKernelBeginsWithIt) {
  kernel.Init();
  const Facts running = SeeKernel();
  // 14 is the number of facts SeeKernel can report, so the comparisons below start from a kernel
  // with everything running.
  ASSERT_EQ(running.size(), 14u);

  g_trace.clear();
  kernel.Shutdown();
  EXPECT_EQ(g_trace, Expected(running, kShutdownSteps));

  kernel.Init();
  // Shutdown leaves the thread name alone, so it is changed by hand here. The shutdown steps
  // inside the next Init then lack that fact, and the last comparison shows that Init sets the
  // name again.
  Platform::SetCurrentThreadName("CoreTests");
  Facts unnamed = running;
  unnamed.erase("thread name");
  g_trace.clear();
  kernel.Init();
  ASSERT_GE(g_trace.size(), 10u);
  // Entry 0 is the handler step and entries 1 to 8 are the shutdown steps, which this time have
  // services to stop. Entry 9 marks the end of that shutdown.
  EXPECT_EQ(Trace(g_trace.begin() + 1, g_trace.begin() + 9), Expected(unnamed, kShutdownSteps));
  EXPECT_EQ(g_trace[9], (std::pair<std::string, Facts>{"shutdown", {"terminate handler"}}));
  EXPECT_EQ(SeeKernel(), running);

  g_trace.clear();
  kernel.Shutdown();
  kernel.Shutdown();  // the second finds nothing to stop
  ASSERT_EQ(g_trace.size(), 16u);
  // Entries 0 to 7 belong to the first Shutdown and 8 to 15 to the second, which still reports its
  // eight steps but changes no fact.
  for (std::size_t i = 8; i < 16; ++i) EXPECT_EQ(g_trace[i].second, Facts({"terminate handler", "thread name"}));
}
