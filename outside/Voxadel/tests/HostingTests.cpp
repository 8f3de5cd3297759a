// Objects hosted in object properties, created through the kernel by class name: behaviours
// registered by a real plug-in.
#include "fixtures/FixtureBehaviour.h"
#include "GrobTestSupport.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "Voxadel/IGrobConnectable.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;

namespace {

// Gives null when the property hosts nothing. The pointer carries no reference of its own, so a
// test that replaces the object or drops the grob must keep the object alive itself.
IFixtureBehaviour* BehaviourOf(IGrob* grob, const char* property = "soEventProcessor") {
  ICommon* object = grob->GetConnectedObject(property);
  return object != nullptr ? static_cast<IFixtureBehaviour*>(object->GetInterface(IFixtureBehaviour::iid)) : nullptr;
}

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(GrobTest, AGrobGetsItsBehaviourFromAClassNameAndMessagesReachIt) {
  AutoPtr<IGrob> button = MakeGrob();
  // The property starts with an empty class name, so the object is hosted only by the SetProperty
  // that follows.
  button->AddProperty("soEventProcessor", "behaviour", "", 256, eObjectKindClass, ePropertyModeDefault);
  button->SetProperty("soEventProcessor", "Fixture::CButtonBehaviour");

  IFixtureBehaviour* behaviour = BehaviourOf(button);
  ASSERT_NE(behaviour, nullptr);
  // The order of hosting: connect, add properties, add message processors, then SetGrob. Init is
  // absent because the grob isn't initialised yet.
  EXPECT_EQ(behaviour->Calls(), (Calls{"ConnectToGrob", "AddProperties soEventProcessor", "AddMessageProcessors",
                                       "SetGrob"}));
  // The behaviour adds one property under a fixed prefix and one under the name of the property
  // that hosts it.
  EXPECT_TRUE(button->ExistProperty("ButtonData.bPressed", nullptr));
  EXPECT_TRUE(button->ExistProperty("soEventProcessor.iPresses", nullptr));
  std::string text;
  button->GetProperty("soEventProcessor", text);
  EXPECT_EQ(text, "Fixture::CButtonBehaviour");

  // Its Init comes with the grob's.
  button->Init();
  // The second call must not reach the behaviour again; the count of "Init" below would be 2 if it
  // did.
  button->Init();
  EXPECT_EQ(behaviour->Calls().back(), "Init");
  EXPECT_EQ(std::count(behaviour->Calls().begin(), behaviour->Calls().end(), "Init"), 1);
  EXPECT_TRUE(button->ExistMessage("ButtonUp"));
  // The parameter arrives unchanged as "ButtonUp 17", and one message moves the press counter from
  // 0 to 1.
  button->Invoke("ButtonUp", 17);
  EXPECT_EQ(behaviour->Calls().back(), "ButtonUp 17");
  Long presses = 0;
  button->GetProperty("soEventProcessor.iPresses", presses);
  EXPECT_EQ(presses, 1);
}

TEST_F(GrobTest, ANewClassNameReplacesTheHostedObject) {
  AutoPtr<IGrob> button = MakeGrob();
  // Initialising before the property exists is what makes hosting run through to Init in the check
  // below.
  button->Init();
  button->AddProperty("soEventProcessor", "", "Fixture::CButtonBehaviour", 256, eObjectKindClass, ePropertyModeDefault);
  // This reference keeps the first behaviour alive after it is replaced, so its recorded calls can
  // still be read.
  AutoPtr<ICommon> first = button->GetConnectedObject("soEventProcessor");
  auto* old = static_cast<IFixtureBehaviour*>(first->GetInterface(IFixtureBehaviour::iid));
  // On a grob already initialised, Init follows SetGrob at once.
  EXPECT_EQ(old->Calls(), (Calls{"ConnectToGrob", "AddProperties soEventProcessor", "AddMessageProcessors", "SetGrob",
                                  "Init"}));
  // From here the list holds only what replacement does to the old object.
  old->ClearCalls();

  // A name that is no class changes nothing.
  EXPECT_NE(ErrorOf([&] { button->SetProperty("soEventProcessor", "Fixture::CMissing"); }), "<no error>");
  // The same object is still hosted and heard no call, so the new class has to be created before
  // the old object is let go.
  EXPECT_EQ(button->GetConnectedObject("soEventProcessor"), first.Get());
  EXPECT_TRUE(old->Calls().empty());

  CGrobProbe probe;
  probe.Listen(button, {"SetProp"});
  button->SetProperty("soEventProcessor", "Fixture::CPanelBehaviour");
  // Taking an object out undoes the hosting: its messages go first, then Shutdown, then its
  // properties, and the disconnecting call comes last.
  EXPECT_EQ(old->Calls(), (Calls{"RemoveMessageProcessors", "Shutdown", "RemoveProperties soEventProcessor",
                                  "ConnectToGrob(null)"}));
  EXPECT_FALSE(button->ExistProperty("ButtonData.bPressed", nullptr));
  // One notification for the whole exchange, although the old behaviour's properties went at the
  // same time.
  EXPECT_EQ(probe.heard, Calls{"prop soEventProcessor"});
  IFixtureBehaviour* panel = BehaviourOf(button);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Calls(), Calls{"Init"});
  button->Invoke("ButtonUp", 3);
  EXPECT_EQ(panel->Calls().back(), "ButtonUp 3");
  EXPECT_EQ(old->Calls().back(), "ConnectToGrob(null)");  // the old one hears nothing more

  // An empty text hosts nothing.
  button->SetProperty("soEventProcessor", "");
  EXPECT_EQ(button->GetConnectedObject("soEventProcessor"), nullptr);
  // The message existed only through the hosted behaviour, so it goes with it.
  EXPECT_FALSE(button->ExistMessage("ButtonUp"));
}

TEST_F(GrobTest, AnEventThrownOnAChildInvokesTheParentsMessageAndNotifiesItsSlot) {
  AutoPtr<IGrob> panel = MakeContainer();
  panel->AddProperty("soEventProcessor", "", "Fixture::CPanelBehaviour", 256, eObjectKindClass, ePropertyModeDefault);
  AutoPtr<IGrob> button = MakeGrob();
  button->AddProperty("soEventProcessor", "", "Fixture::CButtonBehaviour", 256, eObjectKindClass, ePropertyModeDefault);
  ContainerOf(panel)->AddSubGrob(button);
  button->Init();
  panel->Init();
  // The target is named by instance id, not by pointer: when the button throws the event, the
  // panel gets "ButtonUp".
  button->AttachToEvent("geReleasedButton", "ButtonUp", panel->GetInstanceID());
  CGrobProbe probe;
  probe.Listen(button, {"geReleasedButton"});
  Calls panelWhenNotified;
  // Copies the panel's calls at the moment the slot is notified, which is how the test proves the
  // order of the two deliveries.
  probe.action = [&](Core::CNotificationInfo*) { panelWhenNotified = BehaviourOf(panel)->Calls(); };

  // The button's "ButtonUp" throws its event with its own instance id: its slot hears it first,
  // then the attached message runs on the panel.
  button->Invoke("ButtonUp", -1);
  std::string id = std::to_string(button->GetInstanceID());
  EXPECT_EQ(probe.heard, Calls{"event geReleasedButton " + id});
  // At notification time the panel had only its Init; the "ButtonUp" in the next check was
  // therefore delivered after the slot.
  EXPECT_EQ(panelWhenNotified, Calls{"Init"});
  EXPECT_EQ(BehaviourOf(panel)->Calls(), (Calls{"Init", "ButtonUp " + id}));

  // The thrown parameter is what the attached message gets, -1 included.
  ULong released = kNoHandle;
  // Throwing by handle bypasses the button's behaviour, so the test picks the parameter itself.
  ASSERT_TRUE(button->ExistEvent("geReleasedButton", &released));
  button->ThrowEvent(released, -1);
  EXPECT_EQ(BehaviourOf(panel)->Calls().back(), "ButtonUp -1");
  // Detaching takes the same three values as attaching. The event thrown next with 5 leaves the
  // panel's last call at -1.
  button->DetachFromEvent("geReleasedButton", "ButtonUp", panel->GetInstanceID());
  button->ThrowEvent(released, 5);
  EXPECT_EQ(BehaviourOf(panel)->Calls().back(), "ButtonUp -1");
}

TEST_F(GrobTest, TheGrobGoingDisconnectsItsHostedObjects) {
  // Declared outside the block so that the behaviour outlives its grob, whose last reference goes
  // at the closing brace.
  AutoPtr<ICommon> kept;
  {
    AutoPtr<IGrob> button = MakeGrob();
    button->AddProperty("soEventProcessor", "", "Fixture::CButtonBehaviour", 256, eObjectKindClass, ePropertyModeDefault);
    button->Init();
    kept = button->GetConnectedObject("soEventProcessor");
    static_cast<IFixtureBehaviour*>(kept->GetInterface(IFixtureBehaviour::iid))->ClearCalls();
  }
  auto* behaviour = static_cast<IFixtureBehaviour*>(kept->GetInterface(IFixtureBehaviour::iid));
  // The order differs from replacement: the behaviour is disconnected before Shutdown, and it
  // isn't asked to remove properties or message processors from a grob that is going away.
  EXPECT_EQ(behaviour->Calls(), (Calls{"ConnectToGrob(null)", "Shutdown"}));
  auto* connectable = static_cast<IGrobConnectable*>(kept->GetInterface(IGrobConnectable::iid));
  // The behaviour must forget the grob, or it would be left with a pointer to a destroyed object.
  EXPECT_EQ(connectable->GetConnectedGrob(), nullptr);
}
