// The input system's life: set-up, publishing, focus, shutdown, and the fatal set-up failures.
#include "TactorFixture.h"
#include "devices/InputErrorText.h"

namespace TactorTesting {
namespace {

using LifeCycleTest = TactorTest;
using Platform::InputCall;
using Platform::InputDeviceKind;
namespace Results = Platform::InputResults;

TEST_F(LifeCycleTest, InitPublishesTheSystemAndTakesOverTheFocusCommand) {
  StartTactor();
  // Both sides are compared as pointers to the same interface. An object with several interface
  // bases can have a different address for each, so comparing unlike pointer types would not be
  // reliable.
  EXPECT_EQ(Config().GetProperty("Kelm.tactor").GetInterface(ITactor::iid), static_cast<ITactor*>(tactor.Get()));
  EXPECT_EQ(Config().GetProperty("Tactor.tactor").GetInterface(ITactor::iid), static_cast<ITactor*>(tactor.Get()));
  EXPECT_EQ(Config().GetProperty("Kelm.OnFocus").GetInterface(ICommand::iid), static_cast<ICommand*>(tactor.Get()));
  EXPECT_EQ(Config().GetProperty("Tactor.Reset").GetInterface(ICommand::iid), static_cast<ICommand*>(tactor.Get()));
  // The kernel's subsystem interface is reached by interface id on the same object, not through a
  // separate one.
  EXPECT_EQ(tactor->GetInterface(Kelm::IKelmSubSystem::iid), static_cast<Kelm::IKelmSubSystem*>(tactor.Get()));
  EXPECT_STREQ(static_cast<Kelm::IKelmSubSystem*>(tactor.Get())->GetName(), "DITactor");
  EXPECT_EQ(tactor->GetImplID(), 15000u);
  EXPECT_TRUE(tactor->Devices().Keyboard()->IsAcquired());
  EXPECT_EQ(tactor->Devices().ControllerCount(), 0u);
}

TEST_F(LifeCycleTest, ASecondInitSetsUpNothingAgain) {
  StartTactor();
  Platform::CInputDevice* keyboard = tactor->Devices().Keyboard();
  // The devices exist already, so this call must return without creating them again. The unchanged
  // keyboard pointer shows it.
  tactor->Init();
  EXPECT_EQ(tactor->Devices().Keyboard(), keyboard);
  tactor->Shutdown();
  // Shutdown is final. Init afterwards neither builds devices nor publishes the system, so a
  // restart needs a new object.
  tactor->Init();
  EXPECT_EQ(tactor->Devices().Keyboard(), nullptr) << "shut down for good";
  EXPECT_FALSE(Config().ExistProperty("Kelm.tactor"));
}

TEST_F(LifeCycleTest, ShutdownGivesTheFocusCommandBackAndRemovesTheTactorDomain) {
  StartTactor();
  // Gives the shutdown a listener to drop; the pop further down then answers false.
  tactor->AddListener(1);
  tactor->Shutdown();
  EXPECT_EQ(Config().GetProperty("Kelm.OnFocus").GetInterface(ICommand::iid), static_cast<ICommand*>(windowFocus.Get()));
  EXPECT_EQ(Config().FindSubDomain("Tactor"), nullptr);
  EXPECT_FALSE(Config().ExistProperty("Kelm.tactor"));
  EXPECT_EQ(tactor->Devices().Keyboard(), nullptr);
  LogicEvent event;
  EXPECT_FALSE(tactor->PopEvent(1, 0, &event));
  // No expectation follows: an update after the shutdown passes by simply returning, with no
  // devices left to read.
  tactor->Update(0, 0);
}

TEST_F(LifeCycleTest, AFocusCommandPutThereLaterIsLeftInPlace) {
  StartTactor();
  AutoPtr<CRecordingCommand> later(new CRecordingCommand);
  later->Release();
  // Replaces the input system's command while it runs. Shutdown hands back the window's command
  // only if the property still holds the input system's own; otherwise it would throw out the
  // newer one.
  Config().GetProperty("Kelm.OnFocus").SetValue<ICommon*>(static_cast<ICommand*>(later.Get()));
  tactor->Shutdown();
  EXPECT_EQ(Config().GetProperty("Kelm.OnFocus").GetInterface(ICommand::iid), static_cast<ICommand*>(later.Get()));
  // Puts the fixture's command back, so that the property no longer refers to `later` when its
  // automatic pointer goes out of scope.
  Config().GetProperty("Kelm.OnFocus").SetValue<ICommon*>(static_cast<ICommand*>(windowFocus.Get()));
}

// The window layer's property holds its command by automatic pointer.
TEST_F(LifeCycleTest, AFocusCommandHeldByAutomaticPointerIsTakenOverAndGivenBackAlike) {
  // Removed and added again, not just assigned, because the type of the held value changes from a
  // plain pointer to an automatic one.
  Config().RemoveProperty("Kelm.OnFocus");
  Config().AddProperty("Kelm.OnFocus", AutoPtr<ICommon>(static_cast<ICommand*>(windowFocus.Get())),
                       Core::CProperty::ePrivate);
  StartTactor();
  EXPECT_EQ(Config().GetProperty("Kelm.OnFocus").GetInterface(ICommand::iid), static_cast<ICommand*>(tactor.Get()));
  tactor->Exec("OnFocus false");
  // Taking over the command does not cut the window layer off: the line is passed on unchanged to
  // the command that was there before.
  EXPECT_EQ(windowFocus->lines, (std::vector<std::string>{"OnFocus false"}));
  tactor->Shutdown();
  EXPECT_EQ(Config().GetProperty("Kelm.OnFocus").GetInterface(ICommand::iid), static_cast<ICommand*>(windowFocus.Get()));
}

TEST_F(LifeCycleTest, TheCommandWordsAreOnFocusResetAndOnChar) {
  StartTactor();
  tactor->Exec("OnFocus false");
  EXPECT_FALSE(tactor->IsActive());
  EXPECT_FALSE(tactor->Devices().Keyboard()->IsAcquired());
  tactor->Exec("OnFocus true");
  EXPECT_TRUE(tactor->IsActive());
  tactor->Exec("OnFocus");
  EXPECT_TRUE(tactor->IsActive()) << "without its argument the state stays";
  // All three lines were passed on, including the one without an argument, which left the active
  // state alone.
  EXPECT_EQ(windowFocus->lines, (std::vector<std::string>{"OnFocus false", "OnFocus true", "OnFocus"}));
  // Written after the start, so the logic event checked below can only come from Reset loading the
  // mappings again.
  SetString("Tactor.MappedEvents.Space", "Fire");
  tactor->Exec("Reset");
  EXPECT_TRUE(Config().ExistProperty("Tactor.LogicEvents.Fire"));
  // Accepted without an effect being checked here: the test would end with an error if the word
  // were unknown. The unknown word below is reported with its whole line.
  tactor->Exec("OnChar a");
  EXPECT_EQ(ErrorOf([&] { tactor->Exec("Blink now"); }), "Unknown command: Blink now");
}

TEST_F(LifeCycleTest, ADeviceThatCannotBeAcquiredIsLoggedAndTriedAgainAtTheNextActivation) {
  // Must be set before the start, which is when the devices are first acquired. Unlike the set-up
  // failures further down, this one is not fatal, and the keyboard is acquired all the same.
  Platform::SetInputFailure(InputDeviceKind::Mouse, InputCall::Acquire, Results::OtherAppHasPriority);
  StartTactor();
  EXPECT_TRUE(tactor->Devices().Keyboard()->IsAcquired());
  EXPECT_FALSE(tactor->Devices().Mouse()->IsAcquired());
  ASSERT_FALSE(logger.lines.empty());
  EXPECT_EQ(logger.lines.back(), std::string("Unable to acquire mouse device\n") +
                                     InputErrorText(Results::OtherAppHasPriority));
  Platform::ClearInputFailures();
  // Nothing deactivated the system in between, so being told of the focus while active is enough
  // to try the mouse again.
  tactor->Exec("OnFocus true");
  EXPECT_TRUE(tactor->Devices().Mouse()->IsAcquired());
}

TEST(InputErrorTexts, NameTheResultAndDescribeIt) {
  EXPECT_EQ(std::string(InputErrorText(Platform::InputResults::NotAcquired)),
            std::string("DIERR_NOTACQUIRED - ") + Platform::InputResultDescription(Platform::InputResults::NotAcquired));
  // A code missing from the table still gives a printable text in the same form of name, dash and
  // description.
  EXPECT_EQ(std::string(InputErrorText(0x1234)), "Unknown - n/a");
}

// One injected failure and the text expected for it. The message is only the first line of the
// error; the test appends the line that describes the result.
struct SetUpFailure {
  InputDeviceKind kind;
  InputCall call;
  const char* message;
};

// WithParamInterface adds GetParam without being a test class itself, so the shared fixture can
// stay the only one in the inheritance.
class SetUpFailureTest : public TactorTest, public testing::WithParamInterface<SetUpFailure> {};

// Each failure shuts the input system down first, then raises its text.
TEST_P(SetUpFailureTest, IsFatalAndNamesTheDeviceAndTheResult) {
  // Without a controller attached the controller steps would not run, and the failures injected
  // into them would never be met.
  controllers.Attach({"Pad", 2, 1, 4});
  Platform::SetInputFailure(GetParam().kind, GetParam().call, Results::InputLost);
  tactor = AutoPtr<CDITactor>(new CDITactor(clock));
  tactor->Release();
  // Init is called directly so that its error can be caught, and the object stays reachable
  // afterwards for the checks on what was left behind.
  std::string error = ErrorOf([&] { tactor->Init(); });
  EXPECT_EQ(error, std::string(GetParam().message) + "\n" + InputErrorText(Results::InputLost));
  // By the time the error is raised the shutdown has run: devices and input interface are gone,
  // and the focus command is the window layer's, even for a failure late in the set-up.
  EXPECT_EQ(tactor->Devices().Keyboard(), nullptr);
  EXPECT_FALSE(tactor->Devices().Exists());
  EXPECT_EQ(Config().GetProperty("Kelm.OnFocus").GetInterface(ICommand::iid), static_cast<ICommand*>(windowFocus.Get()));
}

// One row per step of the set-up: the input interface, the keyboard, the mouse, the enumeration,
// then the controller. A new step that can fail needs its own row, as nothing here would notice
// that it is missing.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, SetUpFailureTest,
    testing::Values(
        SetUpFailure{InputDeviceKind::System, InputCall::Create, "Unable to create DITactor"},
        SetUpFailure{InputDeviceKind::Keyboard, InputCall::CreateDevice, "Unable to create keyboard device"},
        SetUpFailure{InputDeviceKind::Keyboard, InputCall::SetDataFormat, "Unable to set keyboard data format"},
        SetUpFailure{InputDeviceKind::Keyboard, InputCall::SetProperty, "Unable to set keyboard buffered data mode"},
        SetUpFailure{InputDeviceKind::Keyboard, InputCall::SetCooperativeLevel,
                     "Unable to set keyboard cooperative level"},
        SetUpFailure{InputDeviceKind::Keyboard, InputCall::GetCapabilities, "Unable to get keyboard capabilities"},
        SetUpFailure{InputDeviceKind::Mouse, InputCall::CreateDevice, "Unable to create mouse device"},
        SetUpFailure{InputDeviceKind::Mouse, InputCall::SetDataFormat, "Unable to set mouse data format"},
        SetUpFailure{InputDeviceKind::Mouse, InputCall::SetProperty, "Unable to set mouse buffered data mode"},
        SetUpFailure{InputDeviceKind::Mouse, InputCall::SetCooperativeLevel, "Unable to set mouse cooperative level"},
        SetUpFailure{InputDeviceKind::Mouse, InputCall::GetCapabilities, "Unable to get mouse capabilities"},
        SetUpFailure{InputDeviceKind::System, InputCall::EnumDevices, "Unable to enum game controller devices"},
        SetUpFailure{InputDeviceKind::Controller, InputCall::CreateDevice, "Unable to create game controller device"},
        SetUpFailure{InputDeviceKind::Controller, InputCall::SetDataFormat,
                     "Unable to set game controller data format"},
        SetUpFailure{InputDeviceKind::Controller, InputCall::SetCooperativeLevel,
                     "Unable to set game controller cooperative level"},
        SetUpFailure{InputDeviceKind::Controller, InputCall::EnumObjects, "Unable to enum game controller objects"},
        SetUpFailure{InputDeviceKind::Controller, InputCall::GetCapabilities,
                     "Unable to get game controller capabilities"},
        SetUpFailure{InputDeviceKind::Controller, InputCall::SetProperty, "Unable to set game controller axis range"}));

}  // namespace
}  // namespace TactorTesting
