#pragma once
// STANDIN_ROOT_FRAME_MS=N: time counted in the root's frames, N ms each, for the displays whose
// figures would otherwise follow the machine's speed. The profiler reads it in place of the
// processor's counter, so that every frame lasts N ms and nothing inside one takes time (the root
// is the whole frame); a process wrapped in CFrameClockProcess gets it as its process time.
#include <utility>

#include "Kelm/BaseKelmProcess.h"
#include "Kernel.h"
#include "Profiler.h"
#include "StandInLog.h"

namespace StandIn::FrameClock {

inline Varnoth::ULong g_step = 0;  // 0: off
inline Varnoth::ULong g_milliseconds = 0;

inline Varnoth::ULong ReadMilliseconds() { return g_milliseconds; }
// Microseconds: any unit serves, the displays give ticks as shares of the frame.
inline Varnoth::UInt64 ReadTicks() { return Varnoth::UInt64{g_milliseconds} * 1000; }

inline Varnoth::Core::CProfileManager& Profiler() { return *Varnoth::Core::CKernel::GetInstance().GetProfileManager(); }

// Hands the clock to the profiler when the switch is set; the series of frames starts anew, as
// the frame under way began on the other clock.
inline void Start() {
  g_step = static_cast<Varnoth::ULong>(Setting("STANDIN_ROOT_FRAME_MS", 0));
  if (g_step == 0) return;
  Profiler().SetClock({ReadTicks, ReadMilliseconds});
  Profiler().Reset();
}

inline bool IsOn() { return g_step != 0; }

// One frame of the root.
inline void Advance() { g_milliseconds += g_step; }

// The profiler's own clock back, before this module goes.
inline void Stop() {
  if (IsOn()) Profiler().SetClock(Varnoth::Core::Profiler::ProcessorClock());
}

}  // namespace StandIn::FrameClock

namespace StandIn {

// Runs a process on the frame clock's time in place of the process manager's.
class CFrameClockProcess : public Varnoth::Kelm::CBaseKelmProcess {
public:
  explicit CFrameClockProcess(Varnoth::AutoPtr<Varnoth::Kelm::IKelmProcess> process) : m_process(std::move(process)) {}
  const char* GetName() override { return m_process->GetName(); }
  void Init(const Varnoth::Kelm::CKelmExecutionContext& context) override { m_process->Init(OnFrameClock(context)); }
  ExecAction Exec(const Varnoth::Kelm::CKelmExecutionContext& context) override {
    return m_process->Exec(OnFrameClock(context));
  }
  void Shutdown(const Varnoth::Kelm::CKelmExecutionContext& context) override { m_process->Shutdown(OnFrameClock(context)); }

private:
  static Varnoth::Kelm::CKelmExecutionContext OnFrameClock(Varnoth::Kelm::CKelmExecutionContext context) {
    context.uiTimeMs = FrameClock::ReadMilliseconds();
    return context;
  }

  Varnoth::AutoPtr<Varnoth::Kelm::IKelmProcess> m_process;
};

}  // namespace StandIn
