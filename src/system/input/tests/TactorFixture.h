#pragma once
// A started kernel with what the window layer publishes for the input system ("Kelm.hWnd",
// "Kelm.bWndActive", "Kelm.OnFocus"), a console whose "ExecLine" records its lines, clocks that
// the test moves, scripted controllers, and an input system made on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "ICommand.h"
#include "InputInjection.h"
#include "Kernel.h"
#include "Platform/InputDevices.h"
#include "support/ErrorText.h"
#include "support/RecordingLogger.h"
#include "tactor/DITactor.h"

namespace TactorTesting {

using namespace Varnoth;
using namespace Varnoth::Tactor;
namespace Inject = Varnoth::Platform::Testing;

// Native time and the device tick; both move only when the test says so.
class CTestClock final : public IInputClock {
public:
  ULong NativeTime() override { return native; }
  ULong TickCount() override { return tick; }
  void Advance(ULong ms) {
    native += ms;
    tick += ms;
  }
  ULong native = 1000;
  ULong tick = 1000;
};

// A command object that keeps the lines it was given.
class CRecordingCommand : public CObject<CBaseObject, ICommand> {
public:
  const char* GetName() override { return "RecordingCommand"; }
  void Exec(const char* line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

class TactorTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  Core::CConfigSystem& Config() { return *kernel.GetConfigSystem(); }
  // Makes the input system and starts it as the window layer does.
  void StartTactor();
  // One frame: the input system's update at the clock's time.
  void Frame() { tactor->Update(clock.native, 0); }
  // A listener subscribed to `names`; returns their ids in order.
  std::vector<Long> Listen(ListenerKey key, const std::vector<const char*>& names);
  // Every event the listener can pop at `timeMs`.
  std::vector<LogicEvent> PopAll(ListenerKey key, ULong timeMs);
  void SetString(const char* key, const std::string& value);

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  RecordingLogger logger;
  CTestClock clock;
  Platform::CScriptedControllers controllers;
  AutoPtr<CRecordingCommand> windowFocus;  // what "Kelm.OnFocus" held before the input system
  AutoPtr<CRecordingCommand> console;      // stands in for "ExecLine"
  AutoPtr<CDITactor> tactor;
  int windowHandle = 0;

private:
  ICommon* m_realExecLine = nullptr;
};

}  // namespace TactorTesting
