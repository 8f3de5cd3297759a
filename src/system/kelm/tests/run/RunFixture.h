#pragma once
// A whole run of the window layer inside the test: a started kernel with the engine's libraries, a
// working directory of the test's own, subsystems and a root process of the test registered with
// the kernel, and a listener on the window layer's five slots. Windows are in-memory ones
// (VARNOTH_VIDEO=null); input is injected as the input script would feed it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Kelm/IKelm.h"
#include "Kelm/IKelmProcess.h"
#include "Kelm/KelmNotifications.h"
#include "Kernel.h"
#include "Notifier.h"
#include "Platform/Dialogs.h"
#include "support/RecordingLogger.h"

namespace KelmRunTesting {

using namespace Varnoth;

// What the test's subsystems, root process and slot listener saw, in order.
extern std::vector<std::string> g_events;
// The subsystem (by name) whose Init raises, if any.
extern std::string g_failingInit;
// Called by the root process each frame with the frame's number (from 1).
using RootScript = std::function<Kelm::IKelmProcess::ExecAction(long frame, Kelm::IKelm& kelm)>;
extern RootScript g_rootScript;

struct MouseRecord {
  Long type, x, y;
  float wheel;
  ULong keys;
  bool operator==(const MouseRecord&) const = default;
};
struct KeyRecord {
  Long type;
  int key;
  ULong repeat;
  bool operator==(const KeyRecord&) const = default;
};

// Remembers the decoded records of "MouseMsg" and "KeybdMsg", the raw messages of "WndMsg", and
// logs "SubSysInit <name>" and "SubSysShutdown <name>".
class CSlotRecorder : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "SlotRecorder"; }
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

  std::vector<MouseRecord> mouse;
  std::vector<KeyRecord> keys;
  std::vector<ULong> messages;
};

class CRecordingDialogs : public Platform::IDialogProvider {
public:
  int ShowAssertionDialog(const Platform::AssertionDialogContent&, void*) override { return Platform::kAssertIgnore; }
  void ShowMessageBox(const char*, const char*, void*) override {}
  int ShowExceptionNotice(const char*, const char* description, void*) override {
    notices.emplace_back(description);
    return Platform::kNoticeClose;
  }
  int AskQuestion(const char*, const char*, void*) override { return Platform::kAnswerNo; }

  std::vector<std::string> notices;
};

class KelmRunTest : public ::testing::Test {
protected:
  static constexpr ULong kRootImplID = 184754;

  void SetUp() override;
  void TearDown() override;

  // Registers the test's render system, input system and grob manager, and the optional
  // subsystem when asked.
  void RegisterSubSystems(bool withOptional = false);
  void RegisterRoot();
  void WriteFile(const std::string& relativePath, const std::string& text);
  // Makes the window layer, listens to its slots and runs it with the test's root process.
  void Run();

  Core::CConfigSystem& Config() { return *kernel.GetConfigSystem(); }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  RecordingLogger logger;
  CRecordingDialogs dialogs;
  AutoPtr<ICommon> kelmObject;
  Kelm::IKelm* kelm = nullptr;
  AutoPtr<CSlotRecorder> recorder;
  std::filesystem::path folder;
  std::filesystem::path previousDirectory;
};

}  // namespace KelmRunTesting
