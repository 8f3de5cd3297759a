#pragma once
// The precision and rounding fields of the calling thread's x87 control word. A setting stays in
// force on that thread after the object is gone.
#include "BaseObject.h"

namespace Varnoth::Core {

class CFPUControl : public CBaseObject {
public:
  enum Precision : std::int32_t { ePrecision24 = 0, ePrecision53 = 1, ePrecision64 = 2 };
  enum RoundMode : std::int32_t { eRoundNearest = 0, eRoundDown = 1, eRoundUp = 2, eRoundTruncate = 3 };

  const char* GetName() override { return "CFPUControl"; }

  void SetFpuPrecision(Precision precision);
  Precision GetFpuPrecision();
  void SetRoundMode(RoundMode mode);
  RoundMode GetRoundMode();

private:
  // The 16-bit control word, sign-extended.
  int GetFpuControl();
  void SetField(int mask, int bits);
};

}  // namespace Varnoth::Core
