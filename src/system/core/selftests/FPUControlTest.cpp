#include "selftests/CoreSelfTests.h"

#include "ErrorHandler.h"
#include "FPUControl.h"

namespace Varnoth::Core {

namespace {

// Puts the precision found at the start back, also when the check fails.
class PrecisionRestorer {
public:
  explicit PrecisionRestorer(CFPUControl& fpu) : m_fpu(fpu), m_previous(fpu.GetFpuPrecision()) {}
  ~PrecisionRestorer() { m_fpu.SetFpuPrecision(m_previous); }
  PrecisionRestorer(const PrecisionRestorer&) = delete;
  PrecisionRestorer& operator=(const PrecisionRestorer&) = delete;

private:
  CFPUControl& m_fpu;
  CFPUControl::Precision m_previous;
};

}  // namespace

void CFPUControlTest::Run() {
  CFPUControl fpu;
  PrecisionRestorer restore(fpu);
  fpu.SetFpuPrecision(CFPUControl::ePrecision64);
  if (fpu.GetFpuPrecision() != CFPUControl::ePrecision64) Raise("CFPUControl failed");
}

}  // namespace Varnoth::Core
