#pragma once
// What the processor and the operating system say about themselves, for the "CPU." and
// "Kernel." keys.
#include <string>

#include "VarnothTypes.h"

namespace Varnoth::Core {

struct ProcessorInfo {
  std::string vendorName;  // "GenuineIntel", "AuthenticAMD", ...
  ULong highestStandardLeaf = 0;
  ULong highestExtendedLeaf = 0;
  ULong familyNumber = 0;
  ULong extendedFamily = 0;  // Intel family 15 only
  ULong modelNumber = 0;
  ULong brandNumber = 0;  // not for AMD
  std::string familyName;
  std::string modelName;
  bool mmx = false;
  bool sse = false;
  bool sse2 = false;
  bool amd3DNow = false;
  bool amdExtended3DNow = false;
  float frequency = 0.0f;  // MHz
};

struct CpuidRegisters {
  ULong eax = 0;
  ULong ebx = 0;
  ULong ecx = 0;
  ULong edx = 0;
};

// The answers of CPUID. The host's come from the processor; tests give other processors'.
class CCpuidSource {
public:
  virtual ~CCpuidSource() = default;
  virtual bool IsSupported() const = 0;
  virtual CpuidRegisters Read(ULong leaf) const = 0;
};

// The processor this code runs on.
const CCpuidSource& HostCpuid();

bool IsCPUIDSupported();

// Vendor, numbers, names and flags from CPUID alone; the frequency is left at 0.
void IdentifyProcessor(ProcessorInfo& info, const CCpuidSource& cpuid);
// The numbers and flags of leaf 1, for every vendor.
void ReadProcessorFeatures(ProcessorInfo& info, const CCpuidSource& cpuid);

// Identifies the host processor and measures its frequency; takes about 50 ms.
void DetectProcessor(ProcessorInfo& info);

// Time-stamp cycles per second over `milliseconds`; 0 without CPUID or a time-stamp counter.
UInt64 MeasureProcessorFrequency(ULong milliseconds);

bool IsUnicodeOS();

// "Debian GNU/Linux 12 (bookworm) Linux version 6.1.0-18-amd64 (x86_64)"; "Unknown" when the
// kernel does not answer.
std::string GetOSName();
// The same from an os-release text and the kernel's own names.
std::string ComposeOSName(const std::string& osRelease, const std::string& systemName, const std::string& release,
                          const std::string& machine);

}  // namespace Varnoth::Core
