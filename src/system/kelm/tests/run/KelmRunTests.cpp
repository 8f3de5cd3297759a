// The window layer's run as a whole: start-up order, the keys it publishes, the frame loop and its
// messages, the ways a run ends, and the failure path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "ICommand.h"
#include "Platform/Window.h"
#include "PackFormat.h"
#include "VirtualFileSystem.h"
#include "run/RunFixture.h"

namespace KelmRunTesting {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Exec = Kelm::IKelmProcess::ExecAction;

// Looks the configuration up through the kernel singleton on each call, so root scripts without
// captures and the listener classes, which have no fixture at hand, can read the settings of the
// current run.
Core::CConfigSystem& Settings() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

// Returns eKeepRunning even on the frame where it quits, so the run ends through Quit and not
// because the root process ended. Frames count the root's Exec calls from 1: with at = 2 the
// script runs twice, and Quit comes in the second call.
Exec QuitAt(long frame, long at, Kelm::IKelm& kelm) {
  if (frame == at) kelm.Quit();
  return Kelm::IKelmProcess::eKeepRunning;
}

// The lines logged in the failure's section, which the logger keeps as its last lines; each must
// be a usage line.
std::vector<std::string> FailureLines(const RecordingLogger& logger) {
  // The logger's lines and types are parallel lists read with one index, so they must stay in
  // step; SetUp clears both together.
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < logger.lines.size(); ++i) {
    if (logger.types[i] == ILogger::eMsgUsage) lines.push_back(logger.lines[i]);
  }
  return lines;
}

// Runs every line through the platform's input injection, as the input script would.
void Inject(std::initializer_list<const char*> lines) {
  // A rejected line is reported with its text and error, but the lines after it are still
  // injected, since EXPECT does not leave the loop.
  for (const char* line : lines) {
    std::string error;
    EXPECT_TRUE(Platform::InjectInputLine(line, error)) << line << ": " << error;
  }
}

// Pins the nesting of events as well as the order: a subsystem's own Init comes before its
// SubSysInit notification, while SubSysShutdown comes before its own Shutdown. The resource
// manager appears with notifications alone because it is not one of the test classes that log
// their calls. Passing true adds the Optional subsystem.
TEST_F(KelmRunTest, SubsystemsStartInTheOrderAddedAndStopInReverseAroundTheRootProcess) {
  RegisterSubSystems(true);
  RegisterRoot();
  g_rootScript = [](long frame, Kelm::IKelm& kelm) { return QuitAt(frame, 2, kelm); };
  Run();
  EXPECT_THAT(g_events,
              ElementsAre("SubSysInit CResourceManager", "Init RenderSystem", "SubSysInit RenderSystem", "Init Tactor",
                          "SubSysInit Tactor", "Init GrobManager", "SubSysInit GrobManager", "Init Optional",
                          "SubSysInit Optional", "root Init", "root Shutdown", "SubSysShutdown Optional",
                          "Shutdown Optional", "SubSysShutdown GrobManager", "Shutdown GrobManager",
                          "SubSysShutdown Tactor", "Shutdown Tactor", "SubSysShutdown RenderSystem",
                          "Shutdown RenderSystem", "SubSysShutdown CResourceManager"));
  EXPECT_FALSE(Config().ExistProperty("RenderSystem.iWidth"));  // the render system's settings went with it
  EXPECT_TRUE(dialogs.notices.empty());
}

// Start-up scripts go through the console's "ExecScript"; this one records them and may fail.
class CRecordingScripts : public CObject<CBaseObject, ICommand> {
public:
  const char* GetName() override { return "RecordingScripts"; }
  // Notes the line before raising, so a failing call still shows up in the list. The size is 1
  // just for the first call, so with failFirst a second script is recorded without an error.
  void Exec(const char* line) override {
    lines.emplace_back(line);
    if (failFirst && lines.size() == 1) Raise("the script failed");
  }
  bool failFirst = false;
  std::vector<std::string> lines;
};

// Covers the four cases of which script files exist. The last one makes the general script fail
// and expects the program's own script to be called all the same, after it.
TEST_F(KelmRunTest, StartUpScriptsRunFromTheMountedFilesWhenPresentAndTheirFailuresAreIgnored) {
  struct Case {
    bool general;
    bool ownProgram;
    bool failFirst;
    std::vector<std::string> expected;
  };
  const std::string general = "ExecScript Dat/Scripts/StartUp.qxs";
  const std::string own = "ExecScript Dat/Scripts/StartUp.KelmTests.qxs";
  const Case cases[] = {{false, false, false, {}},
                        {true, false, false, {general}},
                        {false, true, false, {own}},
                        {true, true, true, {general, own}}};
  for (const Case& c : cases) {
    // Each case needs a fresh kernel, folder and event list. The first TearDown here pairs with
    // the SetUp that gtest has already called, and the SetUp of the last case is paired with
    // gtest's own TearDown.
    TearDown();
    SetUp();
    RegisterSubSystems();
    RegisterRoot();
    // The content does not matter, because the recorder below takes the command instead of running
    // the file; what counts is whether the file exists.
    if (c.general) WriteFile("Dat/Scripts/StartUp.qxs", "\n");
    if (c.ownProgram) WriteFile("Dat/Scripts/StartUp.KelmTests.qxs", "\n");
    AutoPtr<CRecordingScripts> scripts(new CRecordingScripts);
    // Drops the reference held from creation, which leaves the AutoPtr as the owner. The other
    // listeners and commands of these tests are handed over in the same way.
    scripts->Release();
    scripts->failFirst = c.failFirst;
    // The name is freed first so that the recorder takes the place of a command already registered
    // under it. This has to be repeated per case, since SetUp starts the kernel anew.
    Config().RemoveProperty("ExecScript");
    Config().AddPropertyObject("ExecScript", static_cast<ICommand*>(scripts));
    g_rootScript = [](long frame, Kelm::IKelm& kelm) { return QuitAt(frame, 1, kelm); };
    Run();
    EXPECT_EQ(scripts->lines, c.expected);
    EXPECT_THAT(g_events, ::testing::Contains("root Init"));  // the run went on
  }
}

// Proves the order through the window title: the name is set to "Loose" up front, and a script
// found in the pack changes it to "Packed". Were the scripts run before the pack is mounted, the
// title would still begin with "Loose".
TEST_F(KelmRunTest, DataPacksOfTheWorkingDirectoryAreMountedBeforeTheScriptsRun) {
  RegisterSubSystems();
  RegisterRoot();
  WriteFile("packed/Dat/Scripts/StartUp.qxs", "Kelm.sWindowName = Packed\n");
  std::string error;
  ASSERT_TRUE(FileSystems::WritePack((folder / "packed").c_str(), (folder / "Data.qxp").c_str(), error)) << error;
  // With the source folder gone, Data.qxp holds the sole copy of the script, so finding it later
  // means it was read through the mounted pack.
  std::filesystem::remove_all(folder / "packed");
  Config().AddPropertyString("Kelm.sWindowName", "Loose");
  std::string title;
  g_rootScript = [&title](long frame, Kelm::IKelm& kelm) {
    // The title has to be read while the run is going on, because the window and its handle are
    // gone once Run returns.
    title = Platform::GetAppWindowTitle(Settings().GetProperty("Kelm.hWnd").GetValue<void*>());
    return QuitAt(frame, 1, kelm);
  };
  Run();
  EXPECT_EQ(title, "Packed [VarnothEngine v0.25.711]");
  Core::CVirtualFileSystem& files = *kernel.GetVirtualFileSystem();
  EXPECT_TRUE(files.ExistFile("Dat/Scripts/StartUp.qxs"));
  struct Mount {
    ULong implID;
    const char* root;
  };
  // A mount is looked up by implementation id together with its root, so the two entries with root
  // "./" are told apart by their ids. "Data.qxp/" is the pack written above.
  for (const Mount& m : {Mount{500, "./"}, Mount{501, "Data.qxp/"}, Mount{65583, "./"}}) {
    EXPECT_NE(files.GetFileSystemMount(m.implID, m.root, "./"), nullptr) << m.implID << " " << m.root;
  }
}

// Gathers values in the first frame, while window and keys are live, and compares them after Run
// has returned. That way the same test can show what the keys hold during the run, after it, and
// once the object is released.
TEST_F(KelmRunTest, TheKeysItPublishesShowTheRunAndTheHandleIsClearedWithTheWindow) {
  RegisterSubSystems();
  RegisterRoot();
  struct Key {
    const char* name;
    int attributes;
  };
  const Key keys[] = {{"Kelm.iFrameCount", 1}, {"Kelm.fFrameTime", 1}, {"Kelm.hWnd", 11},
                      {"Kelm.OnFocus", 2},     {"Kelm.bWndActive", 2}, {"Kelm.kelm", 2}};
  std::vector<int> attributes;
  void* window = nullptr;
  std::string title;
  Long framesSeen = 0;
  g_rootScript = [&](long frame, Kelm::IKelm& kelm) {
    if (frame == 1) {
      for (const Key& key : keys) attributes.push_back(Settings().GetProperty(key.name).GetAttributes());
      window = Settings().GetProperty("Kelm.hWnd").GetValue<void*>();
      title = Platform::GetAppWindowTitle(window);
      EXPECT_EQ(Settings().GetProperty("Kelm.kelm").GetInterface(Kelm::IKelm::iid), &kelm);
    }
    // Overwritten every frame, so it ends with the count seen in frame 3. The check after the run
    // expects a larger number, as the counter moves on past the root's last call.
    framesSeen = Settings().GetPropertyInt32("Kelm.iFrameCount");
    return QuitAt(frame, 3, kelm);
  };
  Run();
  // Uses at() so that a run which never reached frame 1 fails with an exception instead of reading
  // past the end of an empty vector.
  for (std::size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(attributes.at(i), keys[i].attributes) << keys[i].name;
  EXPECT_EQ(title, "Demo [VarnothEngine v0.25.711]");
  EXPECT_FALSE(Platform::IsAppWindow(window));
  // The run is over but the object lives: its keys still read what the run left.
  EXPECT_EQ(Settings().GetProperty("Kelm.hWnd").GetValue<void*>(), nullptr);
  EXPECT_GT(Settings().GetPropertyInt32("Kelm.iFrameCount"), framesSeen);
  EXPECT_FALSE(Settings().GetPropertyBool("Kelm.bWndActive"));
  // Only what the window gets between its creation and its close is published.
  using namespace Platform;
  for (std::uint32_t unseen : {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}) {
    EXPECT_THAT(recorder->messages, ::testing::Not(::testing::Contains(unseen))) << unseen;
  }
  EXPECT_THAT(recorder->messages, ::testing::Contains(WM_SIZE));
  // The close is the last message published; the destruction messages that follow it are among the
  // unseen ones above.
  EXPECT_EQ(recorder->messages.back(), WM_CLOSE);
  // Releasing the object takes the whole "Kelm" domain away, which the next check relies on. The
  // fixture's raw kelm pointer refers to this object and must not be used from here on.
  kelmObject = nullptr;
  EXPECT_EQ(Settings().FindSubDomain("Kelm"), nullptr);
}

// A window layer made by its class id and let go while another runs (a damaged document may name
// it) takes none of the running one's keys with it.
TEST_F(KelmRunTest, AWindowLayerMadeAndLetGoDuringARunLeavesTheRunsKeys) {
  RegisterSubSystems();
  RegisterRoot();
  // Starts as false, so the test also fails if the script never gets to frame 1.
  bool keptKeys = false;
  g_rootScript = [&](long frame, Kelm::IKelm& kelm) {
    if (frame == 1) {
      AutoPtr<ICommon> stray = Core::CKernel::GetInstance().CreateObject(ULong(2));
      EXPECT_NE(stray.Get(), nullptr);
      // The release is the step under test, so the keys are looked up after it and not while the
      // second object is still alive. That object has the same class id, 2, as the one the
      // fixture's Run creates.
      stray = nullptr;
      keptKeys = Settings().ExistProperty("Kelm.kelm") && Settings().ExistProperty("Kelm.hWnd");
    }
    return QuitAt(frame, 2, kelm);
  };
  Run();
  EXPECT_TRUE(keptKeys);
}

// Compares the frame counter at successive root calls. If the first call sees n, the next ones see
// n+1, n+3 and n+4: the message posted in the second call uses up round n+2, which is counted
// although the root is not called in it.
TEST_F(KelmRunTest, RoundsWithPendingMessagesCountAsFramesWithoutRunningTheProcesses) {
  RegisterSubSystems();
  RegisterRoot();
  std::vector<Long> counts;
  g_rootScript = [&](long frame, Kelm::IKelm& kelm) {
    counts.push_back(Settings().GetPropertyInt32("Kelm.iFrameCount"));
    if (frame == 2) Platform::PostWindowMessage(Settings().GetProperty("Kelm.hWnd").GetValue<void*>(), Platform::WM_USER, 0, 0);
    return QuitAt(frame, 4, kelm);
  };
  Run();
  // Asserted, not just expected, because the differences below index into the vector.
  ASSERT_EQ(counts.size(), 4u);
  EXPECT_EQ(counts[1] - counts[0], 1);
  EXPECT_EQ(counts[2] - counts[1], 2);  // the round that dispatched the message ran no process
  EXPECT_EQ(counts[3] - counts[2], 1);
  EXPECT_THAT(recorder->messages, ::testing::Contains(Platform::WM_USER));
}

TEST_F(KelmRunTest, AMessageTakenAfterTheQuitIsNotDispatched) {
  RegisterSubSystems();
  RegisterRoot();
  g_rootScript = [](long frame, Kelm::IKelm&) {
    if (frame == 1) {
      // The quit is posted ahead of the message, and the root keeps asking to go on, so it is the
      // posted quit that ends the run. The shutdown event checked below shows that the run was
      // still taken down in order.
      Platform::PostQuit(0);
      Platform::PostWindowMessage(Settings().GetProperty("Kelm.hWnd").GetValue<void*>(), Platform::WM_USER + 1, 0, 0);
    }
    return Kelm::IKelmProcess::eKeepRunning;
  };
  Run();
  EXPECT_THAT(recorder->messages, ::testing::Not(::testing::Contains(Platform::WM_USER + 1)));
  EXPECT_THAT(g_events, ::testing::Contains("Shutdown RenderSystem"));
}

// Runs the same set-up twice and expects identical events. In the third frame the root either
// returns eEndProcess without calling Quit, or calls Quit while asking to keep running.
TEST_F(KelmRunTest, ARunEndsWhenTheRootProcessEndsAloneOrOnQuit) {
  for (bool byQuit : {false, true}) {
    TearDown();
    SetUp();
    RegisterSubSystems();
    RegisterRoot();
    // The statistics process is the only other one; without a render system there is none.
    Config().AddPropertyBool("Kelm.bDisableRenderSystemCreation", true);
    // The test render system would normally supply these three settings in its Init. As it is not
    // created here, the test has to provide them itself.
    Config().AddPropertyInt32("RenderSystem.iWidth", 1);
    Config().AddPropertyInt32("RenderSystem.iHeight", 1);
    Config().AddPropertyBool("RenderSystem.bWindowed", true);
    g_rootScript = [byQuit](long frame, Kelm::IKelm& kelm) {
      if (frame < 3) return Kelm::IKelmProcess::eKeepRunning;
      if (byQuit) kelm.Quit();
      return byQuit ? Kelm::IKelmProcess::eKeepRunning : Kelm::IKelmProcess::eEndProcess;
    };
    Run();
    EXPECT_THAT(g_events, ElementsAre("SubSysInit CResourceManager", "Init Tactor", "SubSysInit Tactor",
                                      "Init GrobManager", "SubSysInit GrobManager", "root Init", "root Shutdown",
                                      "SubSysShutdown GrobManager", "Shutdown GrobManager", "SubSysShutdown Tactor",
                                      "Shutdown Tactor", "SubSysShutdown CResourceManager"))
        << byQuit;
    // The root is the first process started here, hence id 1; with a render system the statistics
    // process takes that id and the root gets 2.
    EXPECT_EQ(kelm->GetRootProcessID(), 1);
  }
}

TEST_F(KelmRunTest, WithARenderSystemTheStatisticsProcessRunsBeforeTheRoot) {
  RegisterSubSystems();
  RegisterRoot();
  std::string first;
  // Process ids start at 1, so asking for the name of process 1 tells which process was added
  // first. The running flag is required by the call but not checked.
  g_rootScript = [&first](long frame, Kelm::IKelm& kelm) {
    bool running = false;
    kelm.GetProcessName(1, first, running);
    return QuitAt(frame, 1, kelm);
  };
  Run();
  EXPECT_EQ(first, "ShowProfilerStats");
  EXPECT_EQ(kelm->GetRootProcessID(), 2);
}

// Injects input over three frames and compares the decoded records in order. Button lines carry no
// position, so their records are expected at the last move, -5 -7; the negative values also show
// that coordinates are decoded as signed.
TEST_F(KelmRunTest, MouseAndKeyboardMessagesReachTheirSlotsDecoded) {
  RegisterSubSystems();
  RegisterRoot();
  g_rootScript = [](long frame, Kelm::IKelm& kelm) {
    if (frame == 1) {
      // The 2 after "button down right" is the click count, which turns the press into
      // eRButtonDblClk. The last field of the records is the button mask: 1 while the left button
      // is down, 2 for the right, 0 after a release.
      Inject({"move -5 -7", "button down left", "button up left", "button down right 2", "button up right",
              "wheel -1", "move 30 40", "wheel 2"});
      Inject({"key down A", "key repeat A", "key up A"});
    }
    if (frame == 2) Inject({"text a"});
    if (frame == 3) Inject({"key down Left_Alt", "key down F", "key up F", "key up Left_Alt"});
    // Quitting in frame 5 leaves rounds after the last injection in frame 3, so that its messages
    // can still be dispatched.
    return QuitAt(frame, 5, kelm);
  };
  Run();
  using M = Kelm::CMouseMsgNotificationInfo;
  // Compares the first eight records and tolerates later ones. The size is asserted first because
  // the copy below reads eight elements.
  ASSERT_GE(recorder->mouse.size(), 8u);
  const std::vector<MouseRecord> mouse(recorder->mouse.begin(), recorder->mouse.begin() + 8);
  EXPECT_EQ(mouse[0], (MouseRecord{M::eMouseMove, -5, -7, 0.0f, 0}));
  EXPECT_EQ(mouse[1], (MouseRecord{M::eLButtonDown, -5, -7, 0.0f, 1}));
  EXPECT_EQ(mouse[2], (MouseRecord{M::eLButtonUp, -5, -7, 0.0f, 0}));
  EXPECT_EQ(mouse[3], (MouseRecord{M::eRButtonDblClk, -5, -7, 0.0f, 2}));
  EXPECT_EQ(mouse[4], (MouseRecord{M::eRButtonUp, -5, -7, 0.0f, 0}));
  EXPECT_EQ(mouse[5].type, M::eMouseWheel);
  EXPECT_EQ(mouse[5].wheel, -1.0f);  // one notch towards the user
  EXPECT_EQ(mouse[6], (MouseRecord{M::eMouseMove, 30, 40, 0.0f, 0}));
  EXPECT_EQ(mouse[7].wheel, 2.0f);
  using K = Kelm::CKeybdMsgNotificationInfo;
  // A repeated key arrives as another eKeyDown with count 1, not as one record with count 2.
  // Left_Alt is reported as 18, the general Alt key code, without telling left from right.
  EXPECT_THAT(recorder->keys, ElementsAre(KeyRecord{K::eKeyDown, 'A', 1}, KeyRecord{K::eKeyDown, 'A', 1},
                                          KeyRecord{K::eKeyUp, 'A', 1}, KeyRecord{K::eCharacter, 'a', 1},
                                          KeyRecord{K::eKeyDown, 18, 1}, KeyRecord{K::eKeyDown, 'F', 1},
                                          KeyRecord{K::eKeyUp, 'F', 1}, KeyRecord{K::eKeyUp, 18, 1}));
  // The render system's cursor follows the mouse across the 200 x 100 client area.
  EXPECT_THAT(g_events, ::testing::Contains("cursor 0.150000 0.400000"));
}

// Takes the mouse on a left press and lets it go on the release, as the GUI does, and notes for
// every mouse message whether the record says it is captured and whether the window holds it.
class CCapturingListener : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "CapturingListener"; }
  // Changes the capture first and builds the text afterwards, so the press already reads as
  // captured and the release already as free.
  ListenerRetInfo Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo* info) override {
    auto* mouse = static_cast<Kelm::CMouseMsgNotificationInfo*>(info);
    // The pointer goes through INotifyListener so that the address given to MouseSetCapture is the
    // one later compared with captureOwner; one object may have different addresses for its
    // different bases.
    ICommon* self = static_cast<Core::INotifyListener*>(this);
    if (mouse->type == Kelm::CMouseMsgNotificationInfo::eLButtonDown) mouse->MouseSetCapture(self);
    if (mouse->type == Kelm::CMouseMsgNotificationInfo::eLButtonUp) mouse->MouseReleaseCapture();
    const bool windowHolds = Platform::GetMouseCapture() == Settings().GetProperty("Kelm.hWnd").GetValue<void*>();
    seen.push_back(std::to_string(mouse->type) + (mouse->captured ? " captured" : " free") +
                   (mouse->captureOwner == self ? " by me" : "") +
                   (windowHolds ? " held" : ""));
    return eContinue;
  }
  std::vector<std::string> seen;
};

TEST_F(KelmRunTest, AListenerThatCapturesTheMouseIsSeenByTheMessagesThatFollowUntilItLetsGo) {
  RegisterSubSystems();
  RegisterRoot();
  AutoPtr<CCapturingListener> capturing(new CCapturingListener);
  capturing->Release();
  g_rootScript = [&capturing](long frame, Kelm::IKelm& kelm) {
    if (frame == 1) {
      // Attached from inside the run because the fixture creates the window layer in Run, so there
      // is no notifier to attach to earlier.
      static_cast<Core::INotifier*>(Settings().GetProperty("Kelm.kelm").GetInterface(Core::INotifier::iid))
          ->AddListener("MouseMsg", capturing, Core::INotifier::eDefaultPriority);
      Inject({"move 5 5", "button down left", "move 500 -20", "button up left", "move 6 6"});
    }
    return QuitAt(frame, 3, kelm);
  };
  Run();
  // The leading numbers are the message types: 10 for a move, 0 for the left press and 1 for its
  // release. The move to 500 -20 lies outside the 200 x 100 client area and is still delivered, as
  // the window holds the mouse then.
  EXPECT_THAT(capturing->seen, ElementsAre("10 free", "0 captured by me held", "10 captured by me held", "1 free",
                                           "10 free"));
}

// What the window layer runs on focus changes.
class CFocusCommands : public CObject<CBaseObject, ICommand> {
public:
  const char* GetName() override { return "FocusCommands"; }
  void Exec(const char* line) override {
    // Reads the active flag at the moment the command runs, so the recorded text shows that the
    // flag is updated before the command is called.
    lines.push_back(std::string(line) + (Settings().GetPropertyBool("Kelm.bWndActive") ? " active" : " inactive"));
  }
  std::vector<std::string> lines;
};

TEST_F(KelmRunTest, FocusChangesRunTheFocusCommandAndSetTheActiveFlag) {
  RegisterSubSystems();
  RegisterRoot();
  AutoPtr<CFocusCommands> focus(new CFocusCommands);
  focus->Release();
  g_rootScript = [&focus](long frame, Kelm::IKelm& kelm) {
    if (frame == 1) {
      // Set from within the run, as the window layer publishes this key itself. Focus changes
      // before this frame are therefore not in the recorder's list.
      Settings().SetPropertyObject("Kelm.OnFocus", static_cast<ICommand*>(focus));
      Inject({"focus in"});
    }
    if (frame == 2) Inject({"focus out"});
    return QuitAt(frame, 3, kelm);
  };
  Run();
  EXPECT_THAT(focus->lines, ElementsAre("OnFocus true active", "OnFocus false inactive"));
}

TEST_F(KelmRunTest, AFullScreenWindowSwallowsMovesAndSizesAndReportsLostActivationAsLostFocus) {
  struct Case {
    bool windowed;
    std::uint32_t message;
    Platform::MessageWParam wParam;
    Platform::MessageResult result;
    std::vector<std::string> focusLines;
  };
  using namespace Platform;
  // A result of 1 means the message was taken and goes no further, 0 that it was not swallowed.
  // For example, SC_MOVE gives 1 in full screen and 0 in a window, and losing activation runs
  // "OnFocus false" in full screen but nothing in a window.
  const Case cases[] = {
      {false, WM_SYSCOMMAND, SC_MOVE, 1, {}},
      {false, WM_SYSCOMMAND, SC_KEYMENU, 1, {}},
      {false, WM_SYSCOMMAND, SC_RESTORE, 0, {}},
      {true, WM_SYSCOMMAND, SC_MOVE, 0, {}},
      {false, WM_ACTIVATEAPP, 0, 0, {"OnFocus false inactive"}},
      {false, WM_ACTIVATEAPP, 1, 0, {}},
      {true, WM_ACTIVATEAPP, 0, 0, {}},
      // The render system draws the cursor.
      {true, WM_SETCURSOR, 0, 1, {}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    RegisterSubSystems();
    RegisterRoot();
    // Set before Run, because the test render system adds its default of true only if the key does
    // not exist yet.
    Config().AddPropertyBool("RenderSystem.bWindowed", c.windowed);
    AutoPtr<CFocusCommands> focus(new CFocusCommands);
    focus->Release();
    // None of the cases expects -1, so a message that was never sent shows up as a mismatch.
    MessageResult result = -1;
    g_rootScript = [&](long frame, Kelm::IKelm& kelm) {
      Settings().SetPropertyObject("Kelm.OnFocus", static_cast<ICommand*>(focus));
      void* window = Settings().GetProperty("Kelm.hWnd").GetValue<void*>();
      // Sent and not posted, so the window's answer is available at once. For WM_SETCURSOR the low
      // word of the second parameter is the hit-test code, here the client area.
      result = SendWindowMessage(window, c.message, c.wParam, MakeLParam(HTCLIENT, 0));
      return QuitAt(frame, 1, kelm);
    };
    Run();
    EXPECT_EQ(result, c.result) << c.message << " " << c.wParam << " windowed " << c.windowed;
    EXPECT_EQ(focus->lines, c.focusLines) << c.message << " " << c.wParam << " windowed " << c.windowed;
  }
}

// The test subsystem logs its Init before raising, so "Init GrobManager" is the last event and no
// SubSysInit follows it. The absence of Shutdown events is part of what is checked: subsystems
// started earlier are left as they are.
TEST_F(KelmRunTest, AFailureIsLoggedAndShownAndTheWindowClosedLeavingStartedSubsystemsAlone) {
  RegisterSubSystems();
  RegisterRoot();
  g_failingInit = "GrobManager";
  Run();
  EXPECT_THAT(g_events, ElementsAre("SubSysInit CResourceManager", "Init RenderSystem", "SubSysInit RenderSystem",
                                    "Init Tactor", "SubSysInit Tactor", "Init GrobManager"));
  EXPECT_THAT(logger.sections, ElementsAre("!!!Qorvel Exception Error", "<end>"));
  const std::vector<std::string> lines = FailureLines(logger);
  // Three usage lines are expected: an empty one, the message and the stack trace. The assertion
  // guards the indexing below.
  ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(logger.lines);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "the subsystem failed");
  EXPECT_THAT(lines[2], HasSubstr("KelmRunTests"));  // the stack trace
  ASSERT_EQ(dialogs.notices.size(), 1u);
  EXPECT_THAT(dialogs.notices[0], HasSubstr("the subsystem failed"));
  EXPECT_EQ(Settings().GetProperty("Kelm.hWnd").GetValue<void*>(), nullptr);
}

// Fails on every close of the window it is told of.
class CFailingOnClose : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "FailingOnClose"; }
  ListenerRetInfo Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo* info) override {
    // The cast relies on this listener being attached to "WndMsg" alone, whose records are of this
    // type.
    if (static_cast<Kelm::CWndMsgNotificationInfo*>(info)->msg == Platform::WM_CLOSE) Raise("the close failed");
    return eContinue;
  }
};

// Two ways in which the closing step cannot work normally: the window has already been destroyed
// when the frame fails, or a listener raises on WM_CLOSE and is still attached when the close is
// tried again.
TEST_F(KelmRunTest, TheCloseAfterAFailureEndsAlsoWithoutAWindowOrWhenTheCloseFailsAgain) {
  enum class Case { kWindowGone, kCloseFails };
  for (Case c : {Case::kWindowGone, Case::kCloseFails}) {
    TearDown();
    SetUp();
    RegisterSubSystems();
    RegisterRoot();
    AutoPtr<CFailingOnClose> failing(new CFailingOnClose);
    failing->Release();
    void* window = nullptr;
    g_rootScript = [&](long frame, Kelm::IKelm& kelm) {
      // Kept outside the script because the key no longer gives the handle after the run, and the
      // check below needs the old value.
      window = Settings().GetProperty("Kelm.hWnd").GetValue<void*>();
      if (c == Case::kCloseFails) {
        static_cast<Core::INotifier*>(Settings().GetProperty("Kelm.kelm").GetInterface(Core::INotifier::iid))
            ->AddListener("WndMsg", failing, Core::INotifier::eDefaultPriority);
        return QuitAt(frame, 1, kelm);
      }
      Platform::DestroyAppWindow(window);
      Raise("the frame failed");
    };
    Run();  // returns: nothing waits for a close that cannot come
    EXPECT_FALSE(Platform::IsAppWindow(window));
    EXPECT_THAT(logger.sections, ElementsAre("!!!Qorvel Exception Error", "<end>"));
    // One notice and one log section in both cases, so a second failure during the close is not
    // reported again.
    EXPECT_EQ(dialogs.notices.size(), 1u);
    EXPECT_THAT(g_events, ::testing::Contains("Shutdown RenderSystem"));  // the run was torn down first
  }
}

TEST_F(KelmRunTest, ARenderSystemThatCannotBeMadeEndsTheRunWithTheGraphicsMessage) {
  // The factory itself raises, so the failure happens while the object is being made, before any
  // Init could run. That is what selects the graphics message over the plain error text.
  kernel.RegisterObject(880001, "RenderSystem", []() -> ICommon* { Raise("no device"); }, "Test::CBroken");
  RegisterRoot();
  Run();
  const std::vector<std::string> lines = FailureLines(logger);
  ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(logger.lines);
  EXPECT_THAT(lines[1], StartsWith("Graphic subsystem can not be initialized.\nPlease, make sure you have the "
                                          "proper DirectX version installed. Visit "));
  // The text is matched at its start and its end, leaving the middle open. The original error is
  // kept as the last part, after "Internal Error: ".
  EXPECT_THAT(lines[1], ::testing::EndsWith("\n\nInternal Error: no device"));
}

}  // namespace
}  // namespace KelmRunTesting
