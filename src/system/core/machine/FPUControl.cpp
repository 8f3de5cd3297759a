/*
 * Reads and changes the precision and rounding fields of the x87 control word, masking out one
 * field at a time so that the other bits keep their values.
 */
#include "FPUControl.h"

#include "Platform/Processor.h"

namespace Varnoth::Core {

namespace {

constexpr int kPrecisionMask = 0x300;
constexpr int kRoundMask = 0xC00;
// Indexed by Precision. The pattern 0x100 is reserved, so it has no entry.
constexpr int kPrecisionBits[] = {0x000, 0x200, 0x300};
constexpr int kRoundShift = 10;

}  // namespace

int CFPUControl::GetFpuControl() { return static_cast<std::int16_t>(Platform::ReadX87ControlWord()); }

void CFPUControl::SetField(int mask, int bits) {
  // The bits must already lie inside the mask, or they would spill into other fields.
  int word = (GetFpuControl() & ~mask) | bits;
  Platform::WriteX87ControlWord(static_cast<std::uint16_t>(word));
}

// A value outside the enumerations leaves the control word as it is.
void CFPUControl::SetFpuPrecision(Precision precision) {
  if (precision < ePrecision24 || precision > ePrecision64) return;
  SetField(kPrecisionMask, kPrecisionBits[precision]);
}

CFPUControl::Precision CFPUControl::GetFpuPrecision() {
  switch (GetFpuControl() & kPrecisionMask) {
    case 0x300: return ePrecision64;
    case 0x200: return ePrecision53;
    default: return ePrecision24;  // also the reserved 0x100
  }
}

void CFPUControl::SetRoundMode(RoundMode mode) {
  if (mode < eRoundNearest || mode > eRoundTruncate) return;
  // The enumerators equal the field's own values: 3 becomes 0xC00.
  SetField(kRoundMask, mode << kRoundShift);
}

CFPUControl::RoundMode CFPUControl::GetRoundMode() {
  return static_cast<RoundMode>((GetFpuControl() & kRoundMask) >> kRoundShift);
}

}  // namespace Varnoth::Core
