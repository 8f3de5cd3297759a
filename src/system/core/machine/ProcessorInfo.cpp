/*
 * Identifies the processor through CPUID and measures its clock rate. The analysis reads registers
 * from the CCpuidSource it is given, while DetectProcessor and the measurement use the host's.
 * IdentifyProcessor resets the record, reads the vendor, the highest leaves and the feature bits,
 * and then branches by vendor. ReadProcessorFeatures must run before that branch, because the
 * names are chosen by the family and model it stores. An empty vendor name afterwards means that
 * CPUID is not available, and DetectProcessor then skips the measurement.
 */
#include <cstddef>
#include <string>

#include "Platform/Clock.h"
#include "Platform/Process.h"
#include "Platform/Processor.h"
#include "SystemInfo.h"

namespace Varnoth::Core {

namespace {

// For this leaf, CPUID returns the number of its highest extended leaf in EAX.
constexpr ULong kExtendedLeaves = 0x80000000;
constexpr ULong kAmdFeatures = 0x80000001;
constexpr ULong kMeasureMilliseconds = 50;

class CHostCpuid : public CCpuidSource {
public:
  bool IsSupported() const override { return Platform::CanToggleCpuidFlag(); }
  CpuidRegisters Read(ULong leaf) const override {
    Platform::CpuidRegisters r = Platform::Cpuid(leaf);
    return CpuidRegisters{r.eax, r.ebx, r.ecx, r.edx};
  }
};

bool Bit(ULong value, int bit) { return ((value >> bit) & 1) != 0; }

// The width must stay below 32, since a shift by the full width is undefined. Field(0x0683, 8, 4)
// shifts down to 6 and keeps it under the mask 0xF.
ULong Field(ULong value, int lowBit, int width) { return (value >> lowBit) & ((1u << width) - 1); }

// The vendor text is the bytes of EBX, EDX and ECX, each register least significant byte first.
std::string VendorName(const CpuidRegisters& leaf0) {
  std::string name;
  for (ULong reg : {leaf0.ebx, leaf0.edx, leaf0.ecx}) {
    // An EBX of 0x756E6547 gives the bytes 0x47, 0x65, 0x6E, 0x75, which read "Genu". The three
    // registers make twelve characters, zero bytes included, so the name is never empty once leaf
    // 0 has been read.
    for (int byte = 0; byte < 4; ++byte) name += static_cast<char>(Field(reg, byte * 8, 8));
  }
  return name;
}

struct ModelEntry {
  ULong family;
  ULong model;
  const char* name;
};

struct FamilyFallback {
  ULong family;
  const char* name;
};

// The name of a (family, model); a model missing from the table takes its family's fallback,
// a family missing from the fallbacks takes `otherwise`.
template <std::size_t M, std::size_t F>
const char* LookUpModel(const ModelEntry (&models)[M], const FamilyFallback (&fallbacks)[F], ULong family,
                        ULong model, const char* otherwise) {
  // An exact match wins over the family's fallback. With the Intel tables, family 6 model 9 has no
  // entry and gives "Unknown Intel Pentium Pro", while family 7 is in neither table and gives the
  // caller's text.
  for (const ModelEntry& entry : models) {
    if (entry.family == family && entry.model == model) return entry.name;
  }
  for (const FamilyFallback& fallback : fallbacks) {
    if (fallback.family == family) return fallback.name;
  }
  return otherwise;
}

// Family 15 is absent because AnalyseIntel names its models elsewhere. The byte 0xB5 is the micro
// sign in Latin-1. Its hex escape ends at the "m"; a following letter from a to f would be taken
// as part of the number.
constexpr ModelEntry kIntelModels[] = {
    {4, 0, "Intel i486 DX-25/33"},
    {4, 1, "Intel i486 DX-50"},
    {4, 2, "Intel i486 SX"},
    {4, 3, "Intel i486 487/DX2"},
    {4, 4, "Intel i486 SL"},
    {4, 5, "Intel i486 SX2"},
    {4, 7, "Intel i486 write-back enhanced DX2"},
    {4, 8, "Intel i486 DX4"},
    {4, 9, "Intel i486 write-back enhanced DX4"},
    {5, 0, "Intel Pentium (P5 A-Step)"},
    {5, 1, "Intel Pentium 60/66 (P5)"},
    {5, 2, "Intel Pentium 75-200 (P54C)"},
    {5, 3, "Intel Pentium for 486 system (P24T Overdrive)"},
    {5, 4, "Intel Pentium MMX (P55C)"},
    {5, 7, "Intel Pentium (P54C)"},
    {5, 8, "Intel Pentium MMX (P55C), 0.25 \xB5m"},
    {6, 0, "Intel Pentium Pro (P6 A-Step)"},
    {6, 1, "Intel Pentium Pro (P6)"},
    {6, 3, "Intel Pentium II Model 3, 0.28 \xB5m"},
    {6, 5, "Intel Pentium II Model 5/Xeon/Celeron, 0.25 \xB5m"},
    {6, 6, "Intel Pentium II - internal L2 cache"},
    {6, 7, "Intel Pentium III/Pentium III Xeon - external L2 cache, 0.25 \xB5m"},
    {6, 8, "Intel Pentium III/Celeron/Pentium III Xeon - internal L2 cache, 0.18 \xB5m"},
    {6, 10, "Intel Pentium III/Celeron/Pentium III Xeon - internal L2 cache, 0.18 \xB5m"},
    {6, 11, "Intel Pentium III/Celeron/Pentium III Xeon - internal L2 cache, 0.13 \xB5m"},
};

// Family 3 has no rows in the model table, so its processors always get the fallback name.
constexpr FamilyFallback kIntelFallbacks[] = {
    {3, "Unknown Intel i386"},
    {4, "Unknown Intel i486"},
    {5, "Unknown Intel Pentium"},
    {6, "Unknown Intel Pentium Pro"},
};

constexpr ModelEntry kAmdModels[] = {
    {4, 3, "AMD 80486 DX2"},
    {4, 7, "AMD 80486 write-back enhanced DX2"},
    {4, 8, "AMD 80486 DX4"},
    {4, 9, "AMD 80486 write-back enhanced DX4"},
    {4, 14, "AMD 5x86"},
    {4, 15, "AMD 5x86 write-back enhanced"},
    {5, 0, "AMD K5 SSA5 (PR75, PR90, PR100)"},
    {5, 1, "AMD K5 5k86 (PR120, PR133)"},
    {5, 2, "AMD K5 5k86 (PR166)"},
    {5, 3, "AMD K5 5k86 (PR200)"},
    {5, 6, "AMD K6 (0.30 \xB5m)"},
    {5, 7, "AMD K6 (0.25 \xB5m)"},
    {5, 8, "AMD K6-2"},
    {5, 9, "AMD K6-III"},
    {5, 13, "AMD K6-2+ or K6-III+ (0.18 \xB5m)"},
    {6, 1, "AMD Athlon (0.25 \xB5m)"},
    {6, 2, "AMD Athlon (0.18 \xB5m)"},
    {6, 3, "AMD Duron (Spitfire)"},
    {6, 4, "AMD Athlon (Thunderbird)"},
    {6, 6, "AMD Athlon MP/Mobile Athlon (Palomino)"},
    {6, 7, "AMD Mobile Duron (Morgan)"},
};

constexpr FamilyFallback kAmdFallbacks[] = {
    {4, "Unknown AMD 80486 or 5x86 model"},
    {5, "Unknown AMD K5 or K6 model"},
    {6, "Unknown AMD K7 model"},
};

const char* IntelFamilyName(ULong family, ULong extendedFamily) {
  switch (family) {
    case 3: return "Intel i386";
    case 4: return "Intel i486";
    case 5: return "Intel Pentium";
    case 6: return "Intel Pentium Pro";
    case 15:
      // Family 15 is shared by different lines, so the extended family decides and must have been
      // read before this call.
      if (extendedFamily == 0) return "Intel Pentium 4";
      if (extendedFamily == 1) return "Intel McKinley (IA-64)";
      return "Unknown Intel Pentium 4+";
    default: return "Unknown";
  }
}

// Family 15 tells the desktop parts from the Xeons by the brand number.
const char* IntelPentium4ModelName(ULong model, ULong brand) {
  // Models 0 and 1 take brand 8 for the desktop part, model 2 takes 9 or 10. Other brand numbers,
  // 0 included, give the Xeon name.
  switch (model) {
    case 0: return brand == 8 ? "Intel Pentium 4 Willamette (A-Step)" : "Intel Pentium 4 Willamette Xeon (A-Step)";
    case 1: return brand == 8 ? "Intel Pentium 4 Willamette" : "Intel Pentium 4 Willamette Xeon";
    case 2:
      return brand == 9 || brand == 10 ? "Intel Pentium 4 Northwood" : "Intel Pentium 4 Northwood Xeon";
    default: return "Unknown Intel Pentium 4";
  }
}

const char* AmdFamilyName(ULong family, ULong model) {
  switch (family) {
    case 4:
      if (model == 3 || model == 7 || model == 8 || model == 9) return "AMD 80486";
      if (model == 14 || model == 15) return "AMD 5x86";
      return "Unknown family";
    case 5:
      if (model <= 3) return "AMD K5";
      if (model >= 6 && model <= 9) return "AMD K6";
      return "Unknown family";
    case 6: return "AMD K7";
    default: return "Unknown family";
  }
}

ULong BrandNumber(const CCpuidSource& cpuid) { return Field(cpuid.Read(1).ebx, 0, 4); }

void AnalyseIntel(ProcessorInfo& info, const CCpuidSource& cpuid) {
  info.brandNumber = BrandNumber(cpuid);
  // The extended family sits in EAX bits 20 to 27 and is read only for family 15; for the others
  // the field keeps its value from the reset.
  if (info.familyNumber == 15) info.extendedFamily = Field(cpuid.Read(1).eax, 20, 8);
  info.familyName = IntelFamilyName(info.familyNumber, info.extendedFamily);
  info.modelName = info.familyNumber == 15
                       ? IntelPentium4ModelName(info.modelNumber, info.brandNumber)
                       : LookUpModel(kIntelModels, kIntelFallbacks, info.familyNumber, info.modelNumber,
                                     "Unknown Intel model");
}

void AnalyseAmd(ProcessorInfo& info, const CCpuidSource& cpuid) {
  info.familyName = AmdFamilyName(info.familyNumber, info.modelNumber);
  info.modelName =
      LookUpModel(kAmdModels, kAmdFallbacks, info.familyNumber, info.modelNumber, "Unknown AMD model");
  // CPUID gives unrelated data for a leaf it does not have, so the 3DNow! bits are read only when
  // the processor reports this leaf. Otherwise both flags keep their reset values.
  if (info.highestExtendedLeaf >= kAmdFeatures) {
    ULong edx = cpuid.Read(kAmdFeatures).edx;
    info.amd3DNow = Bit(edx, 31);
    info.amdExtended3DNow = Bit(edx, 30);
  }
}

void AnalyseOtherVendor(ProcessorInfo& info, const CCpuidSource& cpuid) {
  info.brandNumber = BrandNumber(cpuid);
  info.familyName = "Family number " + std::to_string(info.familyNumber);
  info.modelName = "Model number " + std::to_string(info.modelNumber);
}

}  // namespace

const CCpuidSource& HostCpuid() {
  // Built on the first call, so it is ready even for code that runs during static initialisation.
  static const CHostCpuid host;
  return host;
}

bool IsCPUIDSupported() { return HostCpuid().IsSupported(); }

void ReadProcessorFeatures(ProcessorInfo& info, const CCpuidSource& cpuid) {
  CpuidRegisters leaf1 = cpuid.Read(1);
  // The low four bits of EAX, the stepping, are not kept. An EAX of 0x0683 gives family 6 and
  // model 8, which the Intel table lists as a Pentium III with 0.18 micron.
  info.familyNumber = Field(leaf1.eax, 8, 4);
  info.modelNumber = Field(leaf1.eax, 4, 4);
  info.mmx = Bit(leaf1.edx, 23);
  info.sse = Bit(leaf1.edx, 25);
  info.sse2 = Bit(leaf1.edx, 26);
}

void IdentifyProcessor(ProcessorInfo& info, const CCpuidSource& cpuid) {
  // Clears what an earlier call left, so that a return without CPUID leaves only default values.
  info = ProcessorInfo();
  if (!cpuid.IsSupported()) return;
  CpuidRegisters leaf0 = cpuid.Read(0);
  info.vendorName = VendorName(leaf0);
  info.highestStandardLeaf = Field(leaf0.eax, 0, 16);
  info.highestExtendedLeaf = cpuid.Read(kExtendedLeaves).eax;
  ReadProcessorFeatures(info, cpuid);
  if (info.vendorName == "AuthenticAMD") {
    AnalyseAmd(info, cpuid);
  } else if (info.vendorName == "GenuineIntel") {
    AnalyseIntel(info, cpuid);
  } else {
    AnalyseOtherVendor(info, cpuid);
  }
}

void DetectProcessor(ProcessorInfo& info) {
  IdentifyProcessor(info, HostCpuid());
  if (info.vendorName.empty()) return;
  // Sleeps for about 50 milliseconds. The factor turns hertz into megahertz: 2,000,000,000 becomes
  // 2000.
  info.frequency = static_cast<float>(static_cast<double>(MeasureProcessorFrequency(kMeasureMilliseconds)) * 0.000001);
}

UInt64 MeasureProcessorFrequency(ULong milliseconds) {
  const CCpuidSource& cpuid = HostCpuid();
  // Bit 4 of EDX reports the time stamp counter. Without it there are no cycles to count, and 0
  // stands for an unknown frequency.
  if (!cpuid.IsSupported() || !Bit(cpuid.Read(1).edx, 4)) return 0;
  Int64 startTime;
  Int64 endTime;
  UInt64 startCycles;
  UInt64 endCycles;
  {
    // The inner block ends this scope right after the last reading, before the arithmetic.
    Platform::CTimingScope pinned;
    // Both ends read the clock first and the cycles second, so the delay between the two reads
    // largely cancels out.
    startTime = Platform::ReadRawNanoseconds();
    startCycles = Platform::ReadSerializedTimeStamp();
    Platform::SleepMilliseconds(milliseconds);
    endTime = Platform::ReadRawNanoseconds();
    endCycles = Platform::ReadSerializedTimeStamp();
  }
  // Keeps a clock that has not advanced from causing a division by zero or a negative rate.
  if (endTime <= startTime) return 0;
  // Divides by the time that really passed, as a sleep can last longer than requested. 100,000,000
  // cycles in 50,000,000 ns are 0.05 s, hence 2,000,000,000 Hz.
  double seconds = static_cast<double>(endTime - startTime) / 1e9;
  return static_cast<UInt64>(static_cast<double>(endCycles - startCycles) / seconds);
}

}  // namespace Varnoth::Core
