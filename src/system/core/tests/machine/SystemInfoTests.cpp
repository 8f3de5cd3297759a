/*
 * Checks how the processor and the operating system are identified and how both reach the
 * configuration. Most processor tests build a made-up set of CPUID answers from a short Cpu
 * description and compare the names and flags derived from it, so they do not depend on the
 * machine. Others measure the real processor and watch, through /proc, that the measuring thread
 * is pinned without changing its scheduling class. The last test starts the kernel, compares the
 * published keys with fresh detection, and checks that shutdown removes them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Platform/TestSupport.h"
#include "SystemInfo.h"

using namespace Varnoth;
using namespace Varnoth::Core;
namespace Testing = Varnoth::Platform::Testing;

namespace {

// The CPUID answers of some other processor; leaves it does not list read as zero.
class CFakeCpuid : public CCpuidSource {
public:
  bool IsSupported() const override { return supported; }
  CpuidRegisters Read(ULong leaf) const override {
    auto found = leaves.find(leaf);
    return found != leaves.end() ? found->second : CpuidRegisters();
  }

  // Public so that a test can switch CPUID off after the leaves have been filled.
  bool supported = true;
  std::map<ULong, CpuidRegisters> leaves;
};

// Packs four characters with the first in the lowest byte, as CPUID registers hold them: "Genu"
// becomes 0x756E6547. The casts through unsigned char keep characters above 0x7F from spreading
// their sign bit over the higher bytes.
ULong Word(const char* four) {
  return static_cast<ULong>(static_cast<unsigned char>(four[0])) | static_cast<ULong>(static_cast<unsigned char>(four[1])) << 8 |
         static_cast<ULong>(static_cast<unsigned char>(four[2])) << 16 | static_cast<ULong>(static_cast<unsigned char>(four[3])) << 24;
}

// The test tables fill this by position, so the order of the fields matters. The default highest
// extended leaf says that leaf 0x80000001 is absent, in which case amdFeatures must have no
// effect.
struct Cpu {
  const char* vendor;
  ULong family;
  ULong model;
  ULong extendedFamily = 0;
  ULong brand = 0;
  ULong features = 0;  // leaf 1, EDX
  ULong highestExtendedLeaf = 0x80000000;
  ULong amdFeatures = 0;  // leaf 0x80000001, EDX
};

CFakeCpuid Processor(const Cpu& cpu) {
  CFakeCpuid fake;
  // CPUID spreads the vendor text over EBX, EDX and ECX in that order, while the structure goes
  // EAX, EBX, ECX, EDX. The last four characters therefore come before the middle four.
  fake.leaves[0] = CpuidRegisters{0x00000002, Word(cpu.vendor), Word(cpu.vendor + 8), Word(cpu.vendor + 4)};
  // Builds the processor signature: family 6, model 8 gives 0x683, and family 15, model 4 with
  // extended family 1 gives 0x100F43. The lowest digit is the stepping. EBX carries the brand in
  // its low byte, with a higher bit set as well, so code reading the brand has to mask it.
  fake.leaves[1] = CpuidRegisters{cpu.extendedFamily << 20 | cpu.family << 8 | cpu.model << 4 | 0x3,
                                  0x00010000 | cpu.brand, 0, cpu.features};
  fake.leaves[0x80000000] = CpuidRegisters{cpu.highestExtendedLeaf, 0, 0, 0};
  // Filled even when the highest extended leaf rules it out, so code that skips that check picks
  // up flags it should not see.
  fake.leaves[0x80000001] = CpuidRegisters{0, 0, 0, cpu.amdFeatures};
  return fake;
}

ProcessorInfo Identify(const CCpuidSource& cpuid) {
  ProcessorInfo info;
  // Identification must reset this to zero; the tests below check for it.
  info.frequency = 123.0f;  // whatever was there before
  IdentifyProcessor(info, cpuid);
  return info;
}

TEST(ProcessorInfoTest, NamesFollowFromTheCpuidValues) {
  struct Case {
    Cpu cpu;
    const char* familyName;
    const char* modelName;
  };
  // Family and model names are looked up separately, so AMD family 5, model 13 has a known model
  // under an unknown family. For Intel family 15 the extended family picks the family name and the
  // brand helps pick the model name: model 2 is a Northwood with brand 10 and a Northwood Xeon
  // with brand 8. An unlisted vendor gets names made from the numbers. The byte \xB5 is the micro
  // sign in Latin-1, not UTF-8.
  const Case cases[] = {
      {{"GenuineIntel", 6, 8, 0, 0}, "Intel Pentium Pro",
       "Intel Pentium III/Celeron/Pentium III Xeon - internal L2 cache, 0.18 \xB5m"},
      {{"GenuineIntel", 6, 8, 0, 7}, "Intel Pentium Pro",
       "Intel Pentium III/Celeron/Pentium III Xeon - internal L2 cache, 0.18 \xB5m"},
      {{"GenuineIntel", 6, 10}, "Intel Pentium Pro",
       "Intel Pentium III/Celeron/Pentium III Xeon - internal L2 cache, 0.18 \xB5m"},
      {{"GenuineIntel", 6, 9}, "Intel Pentium Pro", "Unknown Intel Pentium Pro"},
      {{"GenuineIntel", 3, 5}, "Intel i386", "Unknown Intel i386"},
      {{"GenuineIntel", 4, 8}, "Intel i486", "Intel i486 DX4"},
      {{"GenuineIntel", 5, 8}, "Intel Pentium", "Intel Pentium MMX (P55C), 0.25 \xB5m"},
      {{"GenuineIntel", 15, 0, 0, 8}, "Intel Pentium 4", "Intel Pentium 4 Willamette (A-Step)"},
      {{"GenuineIntel", 15, 1, 0, 3}, "Intel Pentium 4", "Intel Pentium 4 Willamette Xeon"},
      {{"GenuineIntel", 15, 2, 0, 10}, "Intel Pentium 4", "Intel Pentium 4 Northwood"},
      {{"GenuineIntel", 15, 2, 0, 8}, "Intel Pentium 4", "Intel Pentium 4 Northwood Xeon"},
      {{"GenuineIntel", 15, 4, 1}, "Intel McKinley (IA-64)", "Unknown Intel Pentium 4"},
      {{"GenuineIntel", 15, 4, 6}, "Unknown Intel Pentium 4+", "Unknown Intel Pentium 4"},
      {{"GenuineIntel", 7, 1}, "Unknown", "Unknown Intel model"},
      {{"AuthenticAMD", 4, 14}, "AMD 5x86", "AMD 5x86"},
      {{"AuthenticAMD", 4, 3}, "AMD 80486", "AMD 80486 DX2"},
      {{"AuthenticAMD", 4, 4}, "Unknown family", "Unknown AMD 80486 or 5x86 model"},
      {{"AuthenticAMD", 5, 8}, "AMD K6", "AMD K6-2"},
      {{"AuthenticAMD", 5, 13}, "Unknown family", "AMD K6-2+ or K6-III+ (0.18 \xB5m)"},
      {{"AuthenticAMD", 6, 6}, "AMD K7", "AMD Athlon MP/Mobile Athlon (Palomino)"},
      {{"AuthenticAMD", 6, 9}, "AMD K7", "Unknown AMD K7 model"},
      {{"AuthenticAMD", 15, 1}, "Unknown family", "Unknown AMD model"},
      {{"CentaurHauls", 5, 4}, "Family number 5", "Model number 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cpu.vendor << " " << c.cpu.family << "/" << c.cpu.model);
    ProcessorInfo info = Identify(Processor(c.cpu));
    EXPECT_EQ(info.vendorName, c.cpu.vendor);
    // The base family alone is reported: with extended family 1 the number stays 15.
    EXPECT_EQ(info.familyNumber, c.cpu.family);
    EXPECT_EQ(info.modelNumber, c.cpu.model);
    EXPECT_EQ(info.familyName, c.familyName);
    EXPECT_EQ(info.modelName, c.modelName);
    EXPECT_EQ(info.frequency, 0.0f);
  }
}

TEST(ProcessorInfoTest, FlagsFollowFromTheFeatureBits) {
  // Bits of leaf 1, EDX, read for every vendor.
  constexpr ULong kMmx = 1u << 23, kSse = 1u << 25, kSse2 = 1u << 26;
  // Bits of leaf 0x80000001, EDX, which count only for AMD and only if the highest extended leaf
  // reaches that far.
  constexpr ULong k3DNow = 1u << 31, kExtended3DNow = 1u << 30;
  struct Case {
    Cpu cpu;
    bool mmx, sse, sse2, amd3DNow, amdExtended3DNow;
  };
  // The first case sets the AMD bits on an Intel processor, the fourth on an AMD one whose
  // extended leaves stop at 0x80000000; both must report neither 3DNow flag. The third shows that
  // the extended flag does not depend on the plain one.
  const Case cases[] = {
      {{"GenuineIntel", 6, 8, 0, 0, kMmx | kSse, 0x80000004, k3DNow | kExtended3DNow}, true, true, false, false, false},
      {{"AuthenticAMD", 6, 4, 0, 0, kMmx | kSse2, 0x80000001, k3DNow}, true, false, true, true, false},
      {{"AuthenticAMD", 6, 6, 0, 0, 0, 0x80000008, kExtended3DNow}, false, false, false, false, true},
      {{"AuthenticAMD", 5, 8, 0, 0, kMmx, 0x80000000, k3DNow | kExtended3DNow}, true, false, false, false, false},
      {{"CentaurHauls", 6, 7, 0, 0, kSse | kSse2, 0x80000001, k3DNow}, false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cpu.vendor << " " << c.cpu.family << "/" << c.cpu.model);
    ProcessorInfo info = Identify(Processor(c.cpu));
    EXPECT_EQ(info.mmx, c.mmx);
    EXPECT_EQ(info.sse, c.sse);
    EXPECT_EQ(info.sse2, c.sse2);
    EXPECT_EQ(info.amd3DNow, c.amd3DNow);
    EXPECT_EQ(info.amdExtended3DNow, c.amdExtended3DNow);
  }
}

TEST(ProcessorInfoTest, WithoutCpuidEverythingStaysEmpty) {
  // Every feature bit is set, so reading leaf 1 in spite of the missing support would show in the
  // flags.
  CFakeCpuid fake = Processor({"GenuineIntel", 6, 8, 0, 0, ~0u});
  fake.supported = false;
  ProcessorInfo info = Identify(fake);
  EXPECT_EQ(info.vendorName, "");
  EXPECT_EQ(info.familyName, "");
  EXPECT_EQ(info.modelName, "");
  EXPECT_FALSE(info.mmx || info.sse || info.sse2 || info.amd3DNow || info.amdExtended3DNow);
  EXPECT_EQ(info.frequency, 0.0f);
}

TEST(ProcessorInfoTest, TheHostProcessorIsNamedAndMeasured) {
  ProcessorInfo info;
  DetectProcessor(info);
  // Three registers of four characters each.
  EXPECT_EQ(info.vendorName.size(), 12u);
  EXPECT_FALSE(info.familyName.empty());
  EXPECT_FALSE(info.modelName.empty());
  EXPECT_TRUE(info.sse2);  // every 64-bit x86 processor has it
  // The frequency is in megahertz; the wide bounds catch a wrong unit, not a small error.
  EXPECT_GT(info.frequency, 100.0f);
  EXPECT_LT(info.frequency, 10000.0f);
}

// The measurement pins the thread to one processor; it must leave the thread as it found it.
TEST(ProcessorInfoTest, MeasuringTheFrequencyRestoresTheThreadsScheduling) {
  Testing::ThreadScheduling before = Testing::CurrentThreadScheduling();
  // This function answers in hertz, so the bound is the same 100 MHz as above.
  EXPECT_GT(MeasureProcessorFrequency(20), 100000000u);
  EXPECT_EQ(Testing::CurrentThreadScheduling(), before);
}

TEST(ProcessorInfoTest, MeasuringTheFrequencyNeedsNoPrivileges) {
  // The statement runs in a child process, so the dropped privileges do not affect later tests.
  // Exit code 3 means they could not be dropped, and 1 means that the measurement failed or left a
  // real-time policy behind.
  EXPECT_EXIT(
      {
        if (!Testing::DropPrivileges()) std::exit(3);
        bool measured = MeasureProcessorFrequency(20) > 100000000u;
        std::exit(measured && !Testing::IsRealTimePolicy(Testing::CurrentThreadScheduling().policy) ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

namespace {

// One thread of this process as the system lists it: its scheduling policy (field 41 of its
// "stat", 0 for the normal class) and the processors it may run on.
struct ThreadState {
  // Stays -1 until the field has been read; the kernel's policy numbers start at 0.
  int policy = -1;
  std::string processors;
};

// A thread that ends while it is looked at is left out.
std::vector<ThreadState> ThreadsOfThisProcess() {
  std::vector<ThreadState> threads;
  std::error_code failed;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", failed)) {
    ThreadState state;
    std::string stat;
    std::getline(std::ifstream(task.path() / "stat"), stat);
    // The thread name stands in parentheses and may itself contain blanks or parentheses, so
    // fields can be counted safely only after the last one.
    std::size_t nameEnd = stat.rfind(')');
    // If the thread has ended, the file cannot be read and the line stays empty.
    if (nameEnd == std::string::npos) continue;
    std::istringstream fields(stat.substr(nameEnd + 1));  // from field 3 on
    std::string field;
    for (int number = 3; fields >> field; ++number) {
      if (number == 41) state.policy = std::atoi(field.c_str());
    }
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      // The label is 18 characters long, so the search for the value starts right behind it:
      // "Cpus_allowed_list:\t0-3" gives "0-3".
      std::size_t list = line.rfind("Cpus_allowed_list:", 0) == 0 ? line.find_first_not_of(" \t", 18) : std::string::npos;
      if (list != std::string::npos) state.processors = line.substr(list);
    }
    // The thread may end between the two reads, so both values must be present.
    if (state.policy >= 0 && !state.processors.empty()) threads.push_back(state);
  }
  return threads;
}

// The list uses "-" for ranges and "," between entries: "3" is one processor, "0-3" and "0,2" are
// several.
bool IsOneProcessor(const std::string& processors) { return processors.find_first_of("-,") == std::string::npos; }

}  // namespace

// Watched from another thread while it runs: the measuring thread is pinned, but no thread of the
// process leaves the normal scheduling class, even where the process would be allowed to.
TEST(ProcessorInfoTest, MeasuringTheFrequencyPinsTheThreadButKeepsItsSchedulingClass) {
  std::atomic<bool> measured{false};
  std::jthread measuring([&] {
    // Longer than the other measurements, to give the loop below time to catch the thread while it
    // is pinned.
    MeasureProcessorFrequency(300);
    measured = true;
  });
  bool pinned = false;
  std::vector<int> otherPolicies;
  while (!measured) {
    for (const ThreadState& thread : ThreadsOfThisProcess()) {
      // Keeps the policy numbers themselves so that a failure prints them.
      if (thread.policy != 0) otherPolicies.push_back(thread.policy);
      // Once seen, the pinning stays recorded, even though later rounds find the thread released
      // again.
      pinned |= IsOneProcessor(thread.processors);
    }
  }
  measuring.join();
  EXPECT_THAT(otherPolicies, ::testing::IsEmpty());
  // Where this thread may use just one processor, a single-entry list proves nothing about
  // pinning, so the check is skipped.
  if (Testing::CurrentThreadScheduling().processors.size() > 1) {
    EXPECT_TRUE(pinned);
  }
}

TEST(SystemInfoTest, TheSystemNameComesFromOsReleaseAndTheKernel) {
  struct Case {
    const char* osRelease;
    const char* name;
  };
  // PRETTY_NAME is used when present, otherwise NAME. Double or single quotes around the value are
  // dropped, and a backslash before an inner quote goes too. With no name at all the text starts
  // at "Linux", without a leading blank.
  const Case cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
       "Debian GNU/Linux 12 (bookworm) Linux version 6.1.0-18-amd64 (x86_64)"},
      {"NAME=Alpine\n", "Alpine Linux version 6.1.0-18-amd64 (x86_64)"},
      {"PRETTY_NAME='Quoted \"inside\"'\n", "Quoted \"inside\" Linux version 6.1.0-18-amd64 (x86_64)"},
      {"PRETTY_NAME=\"Escaped \\\"quote\\\"\"\n", "Escaped \"quote\" Linux version 6.1.0-18-amd64 (x86_64)"},
      {"", "Linux version 6.1.0-18-amd64 (x86_64)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.osRelease);
    EXPECT_EQ(ComposeOSName(c.osRelease, "Linux", "6.1.0-18-amd64", "x86_64"), c.name);
  }
}

TEST(SystemInfoTest, TheKernelPublishesTheSystemAndProcessorKeys) {
  CKernel& kernel = CKernel::GetInstance();
  kernel.Init();
  IConfigSystem& config = *kernel.GetConfigSystem();
  EXPECT_EQ(config.GetPropertyString("Kernel.sSystemName"), GetOSName());
  EXPECT_NE(config.GetPropertyString("Kernel.sSystemName").find("Linux version "), std::string::npos);
  EXPECT_TRUE(config.GetPropertyBool("Kernel.bUnicodeOS"));

  ProcessorInfo host;
  // Identifies without measuring. Two measurements would differ slightly, so the published
  // frequency is only checked against a lower bound.
  IdentifyProcessor(host, HostCpuid());
  EXPECT_EQ(config.GetPropertyString("CPU.vendorName"), host.vendorName);
  EXPECT_EQ(config.GetPropertyString("CPU.familyName"), host.familyName);
  EXPECT_EQ(config.GetPropertyString("CPU.modelName"), host.modelName);
  EXPECT_GT(config.GetPropertyFloat("CPU.frequency"), 100.0f);
  EXPECT_EQ(config.GetPropertyBool("CPU.mmx"), host.mmx);
  EXPECT_EQ(config.GetPropertyBool("CPU.sse"), host.sse);
  EXPECT_EQ(config.GetPropertyBool("CPU.sse2"), host.sse2);
  EXPECT_EQ(config.GetPropertyBool("CPU.3dnow"), host.amd3DNow);
  EXPECT_EQ(config.GetPropertyBool("CPU.e3dnow"), host.amdExtended3DNow);

  CConfigSystem* tree = kernel.GetConfigSystem();
  // The extra reference keeps the configuration alive past Shutdown, so that the removal of both
  // domains can be seen; it must be released afterwards.
  tree->AddReference();
  kernel.Shutdown();
  EXPECT_EQ(tree->FindSubDomain("CPU"), nullptr);
  EXPECT_EQ(tree->FindSubDomain("Kernel"), nullptr);
  tree->Release();
}

}  // namespace
