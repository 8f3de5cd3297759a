// The panels' base event processor on panel grobs loaded by the grob manager: the grob hosts it,
// and through it a modifier's behaviour processor joins the panel's processors and leaves them.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "GarmentKernel.h"
#include "Kelm/IKelmSubSystem.h"
#include "Mirevo/IBaseEventProcessor.h"
#include "Voxadel/BaseGrob.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "Voxadel/IGrobConnectable.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "Voxadel/PropertyTypes.h"
#include "support/ErrorText.h"

namespace {

using namespace GarmentTesting;
using Voxadel::IBehaviorProcessor;
using Voxadel::IGrob;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr ULong kGrobManagerClass = 737427;
constexpr const char* kPanelFile = "Dat/Panels/Panel.Grob.qxx";

// A panel as the modifiers' panel files hold it: the base event processor and one button.
constexpr const char* kPanel = R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<Grob class="Voxadel::CBaseGrobContainerVector" name="Panel">
  <Object n="soBaseEventProcessor" class="Mirevo::CBaseEventProcessor"/>
  <Sub>
    <Grob name="resetButton"/>
  </Sub>
</Grob>
)";

template <class T, class... Args>
AutoPtr<T> Made(Args&&... args) {
  AutoPtr<T> made(new T(std::forward<Args>(args)...));
  made->Release();  // the creator's count; the AutoPtr keeps its own
  return made;
}

template <class I>
I* As(ICommon* object) {
  return object != nullptr ? static_cast<I*>(object->GetInterface(I::iid)) : nullptr;
}

// A modifier's behaviour processor: it lists its messages and writes "<label> <call>" into a log
// that several processors share, so that the order between them shows.
class CRecordingProcessor : public CObject<CBaseObject, IBehaviorProcessor> {
public:
  CRecordingProcessor(std::string label, std::vector<std::string> messages, std::vector<std::string>& log)
      : m_label(std::move(label)), m_messages(std::move(messages)), m_log(log) {}
  const char* GetName() override { return "RecordingProcessor"; }

  void Init() override { Note("Init"); }
  void SetGrob(IGrob*) override { Note("SetGrob"); }
  ULong GetNumMessages() override { return static_cast<ULong>(m_messages.size()); }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override {
    name = m_messages[index];
    id = index;
    parameterComponent.clear();
    priority = 0;
  }
  void Invoke(ULong index, Long parameter) override {
    Note("Invoke " + std::to_string(index) + " " + std::to_string(parameter));
  }
  void Shutdown() override { Note("Shutdown"); }

private:
  void Note(const std::string& call) { m_log.push_back(m_label + " " + call); }

  std::string m_label;
  std::vector<std::string> m_messages;
  std::vector<std::string>& m_log;
};

// A grob whose notifier offers only some of a grob's slots.
class CPartialSlotsGrob : public Voxadel::CBaseGrob {
public:
  explicit CPartialSlotsGrob(const std::vector<const char*>& slots) : notifier(Made<Core::CBaseNotifier>()) {
    for (const char* slot : slots) notifier->CreateNotifySlot(slot);
  }
  ICommon* GetInterface(Long id) override {
    if (id == Core::INotifier::iid) return static_cast<Core::INotifier*>(notifier.Get());
    return CBaseGrob::GetInterface(id);
  }
  AutoPtr<Core::CBaseNotifier> notifier;
};

// Hears a grob's property notifications after every listener of the default priority (a higher
// priority is called first).
class CLateListener : public Core::CBaseNotifyListener {
public:
  const char* GetName() override { return "LateListener"; }
  ListenerRetInfo Notify(const FastString&, Core::INotifier*, Core::CNotificationInfo*) override {
    ++heard;
    return eContinue;
  }
  int heard = 0;
};

class BaseEventProcessorTest : public GarmentKernel {
protected:
  void SetUp() override {
    GarmentKernel::SetUp();
    grobManagerSubSystem = kernel.CreateObject(kGrobManagerClass);
    ASSERT_NE(grobManagerSubSystem.Get(), nullptr);
    grobManagerSubSystem->Init();
    grobManager = grobManagerSubSystem;
    WriteData(kPanelFile, kPanel);
    grobManager->LoadInstance(panel, grobManager->GetDefaultParent(), kPanelFile, "shiftModPanel", 0);
    ASSERT_NE(panel.Get(), nullptr);
    ICommon* connected = panel->GetConnectedObject("soBaseEventProcessor");
    base = As<Mirevo::IBaseEventProcessor>(connected);
    connectable = As<Voxadel::IGrobConnectable>(connected);
    ASSERT_NE(base, nullptr);
    ASSERT_NE(connectable, nullptr);
  }
  void TearDown() override {
    base = nullptr;
    connectable = nullptr;
    panel = nullptr;
    if (grobManagerSubSystem != nullptr) grobManagerSubSystem->Shutdown();
    grobManager = nullptr;
    grobManagerSubSystem = nullptr;
    GarmentKernel::TearDown();
  }

  void WriteData(const std::string& path, const std::string& text) const {
    const std::filesystem::path file = std::filesystem::path(Data()) / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  AutoPtr<CRecordingProcessor> Processor(const char* label, std::vector<std::string> messages) {
    return Made<CRecordingProcessor>(label, std::move(messages), log);
  }
  IGrob* Button() { return As<Voxadel::IGrobContainer>(panel)->GetSubGrob(0); }
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  AutoPtr<Kelm::IKelmSubSystem> grobManagerSubSystem;
  AutoPtr<Voxadel::IGrobManager> grobManager;
  AutoPtr<IGrob> panel;
  Mirevo::IBaseEventProcessor* base = nullptr;  // the panel holds it
  Voxadel::IGrobConnectable* connectable = nullptr;
  std::vector<std::string> log;
};

// The grob made it by its registered name and connected it; it is no behaviour the grob could
// register, and it listens to the panel's property notifications.
TEST_F(BaseEventProcessorTest, ThePanelHostsItConnectedAndListeningButNeverAsItsOwnBehaviour) {
  ICommon* connected = panel->GetConnectedObject("soBaseEventProcessor");
  EXPECT_EQ(connected->GetImplID(), 808045u);
  EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(connected)->GetName(), "CEventProcessor");
  EXPECT_EQ(As<IBehaviorProcessor>(connected), nullptr);
  EXPECT_NE(As<Core::IBaseNotifyListener>(connected), nullptr);
  EXPECT_EQ(connectable->GetConnectedGrob(), panel.Get());
  auto* listener = As<Core::INotifyListener>(connected);
  ASSERT_NE(listener, nullptr);
  for (const char* slot : {"SetProp", "RemProp"}) {
    ULong handle = 0;
    EXPECT_TRUE(As<Core::INotifier>(panel)->IsConnected(slot, listener, handle)) << slot;
  }

  // Its answer lets the listeners after it hear the notifications too.
  AutoPtr<CLateListener> late = Made<CLateListener>();
  for (const char* slot : {"SetProp", "RemProp"}) {
    As<Core::INotifier>(panel)->AddListener(slot, late, static_cast<Core::INotifier::ListenerPriority>(100));
  }
  panel->AddProperty("iAmount", "", Long(0), Voxadel::ePropertyModeDefault);
  panel->SetProperty("iAmount", Long(3));
  panel->RemoveProperty("iAmount");
  EXPECT_GE(late->heard, 2);
  EXPECT_EQ(connectable->GetConnectedGrob(), panel.Get());
}

// A modifier attaching, switching and withdrawing: each step as the grob's processors and the
// processors' calls show it, in order.
TEST_F(BaseEventProcessorTest, SetMessageProcessorTakesThePreviousProcessorAwayBeforeAddingTheNext) {
  AutoPtr<CRecordingProcessor> p = Processor("p", {"ButtonUp", "SliderMove"});
  AutoPtr<CRecordingProcessor> q = Processor("q", {"ButtonUp"});
  struct Step {
    IBehaviorProcessor* processor;
    std::vector<std::string> calls;
    bool sliderMessage;  // only p lists "SliderMove"
    bool buttonMessage;
  };
  const Step steps[] = {
      {p.Get(), {"p SetGrob", "p Init"}, true, true},
      {q.Get(), {"p Shutdown", "q SetGrob", "q Init"}, false, true},
      {nullptr, {"q Shutdown"}, false, false},
      {nullptr, {}, false, false},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    base->SetMessageProcessor(steps[i].processor);
    EXPECT_EQ(TakeLog(), steps[i].calls);
    EXPECT_EQ(panel->ExistMessage("SliderMove"), steps[i].sliderMessage);
    EXPECT_EQ(panel->ExistMessage("ButtonUp"), steps[i].buttonMessage);
  }
  // With no processor the grob's own calls reach nobody.
  connectable->AddMessageProcessors();
  connectable->RemoveMessageProcessors();
  EXPECT_THAT(TakeLog(), IsEmpty());
  EXPECT_FALSE(panel->ExistMessage("ButtonUp"));
}

// A button tells its panel with its own instance id, as the built widgets do: the message reaches
// the modifier's processor with its index and the sender.
TEST_F(BaseEventProcessorTest, ThePanelsMessagesReachTheProcessorWithTheirIndexAndTheSendersId) {
  AutoPtr<CRecordingProcessor> p = Processor("p", {"ButtonUp", "SliderMove"});
  base->SetMessageProcessor(p);
  TakeLog();
  IGrob* button = Button();
  ASSERT_NE(button, nullptr);
  const ULong released = button->AddEvent("geReleasedButton", "");
  button->AttachToEvent("geReleasedButton", "ButtonUp", panel->GetInstanceID());
  const Long sender = static_cast<Long>(button->GetInstanceID());
  button->ThrowEvent(released, sender);
  panel->Invoke("SliderMove", sender);
  panel->Invoke("NoSuchMessage", sender);
  EXPECT_THAT(TakeLog(), ElementsAre("p Invoke 0 " + std::to_string(sender), "p Invoke 1 " + std::to_string(sender)));

  // Detached, the modifier hears nothing more.
  base->SetMessageProcessor(nullptr);
  TakeLog();
  button->ThrowEvent(released, sender);
  EXPECT_THAT(TakeLog(), IsEmpty());
}

// The grob letting its hosted object go takes the modifier's processor with it; the object then
// holds no grob, and a later attach waits for the next connection.
TEST_F(BaseEventProcessorTest, UnhostingTakesTheProcessorAwayAndLeavesNoGrob) {
  AutoPtr<ICommon> kept = panel->GetConnectedObject("soBaseEventProcessor");
  AutoPtr<CRecordingProcessor> p = Processor("p", {"ButtonUp"});
  base->SetMessageProcessor(p);
  TakeLog();
  panel->SetProperty("soBaseEventProcessor", "");
  EXPECT_THAT(TakeLog(), ElementsAre("p Shutdown"));
  EXPECT_FALSE(panel->ExistMessage("ButtonUp"));
  EXPECT_EQ(connectable->GetConnectedGrob(), nullptr);
  base->SetMessageProcessor(p);
  EXPECT_THAT(TakeLog(), IsEmpty());
  base->SetMessageProcessor(nullptr);
}

// Connection by hand: null clears the grob and listens to nothing; a re-connection takes the grob
// without listening; a null re-connection clears it.
TEST_F(BaseEventProcessorTest, ConnectionsByHandSetTheGrobAsTheyAreTold) {
  AutoPtr<ICommon> object = kernel.CreateObject("Mirevo::CBaseEventProcessor");
  auto* fresh = As<Voxadel::IGrobConnectable>(object);
  ASSERT_NE(fresh, nullptr);
  auto* listener = As<Core::INotifyListener>(object);
  auto* notifier = As<Core::INotifier>(panel);
  ULong handle = 0;

  fresh->ConnectToGrob(nullptr);
  EXPECT_EQ(fresh->GetConnectedGrob(), nullptr);
  fresh->ReConnectToGrob(panel, "soBaseEventProcessor");
  EXPECT_EQ(fresh->GetConnectedGrob(), panel.Get());
  EXPECT_FALSE(notifier->IsConnected("SetProp", listener, handle));
  fresh->ReConnectToGrob(nullptr, "other");
  EXPECT_EQ(fresh->GetConnectedGrob(), nullptr);
  fresh->ConnectToGrob(panel);
  EXPECT_EQ(fresh->GetConnectedGrob(), panel.Get());
  EXPECT_TRUE(notifier->IsConnected("SetProp", listener, handle));
  EXPECT_TRUE(notifier->IsConnected("RemProp", listener, handle));
  fresh->ConnectToGrob(nullptr);
  EXPECT_EQ(fresh->GetConnectedGrob(), nullptr);
}

// A grob without either slot is a data error naming the grob, raised from the place logs quote; the
// object keeps no listener and no grob.
TEST_F(BaseEventProcessorTest, AGrobWithoutSetPropOrRemPropIsAFatalErrorNamingIt) {
  struct Row {
    std::vector<const char*> slots;
    const char* error;
    const char* place;
  };
  const Row rows[] = {
      {{}, "EventProcessor can't get the SetProp slot in grob Odd.", "[File: BaseEventProcessor, Line: 60"},
      {{"RemProp"}, "EventProcessor can't get the SetProp slot in grob Odd.", "[File: BaseEventProcessor, Line: 60"},
      {{"SetProp"}, "EventProcessor can't get the RemProp slot in grob Odd.", "[File: BaseEventProcessor, Line: 63"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.error);
    AutoPtr<CPartialSlotsGrob> grob = Made<CPartialSlotsGrob>(row.slots);
    grob->SetInstanceName("Odd");
    AutoPtr<ICommon> object = kernel.CreateObject("Mirevo::CBaseEventProcessor");
    auto* fresh = As<Voxadel::IGrobConnectable>(object);
    logger.lines.clear();
    EXPECT_EQ(ErrorOf([&] { fresh->ConnectToGrob(grob); }), row.error);
    ASSERT_FALSE(logger.lines.empty());
    EXPECT_NE(logger.lines.back().find(row.place), std::string::npos) << logger.lines.back();
    for (const char* slot : row.slots) {
      ULong handle = 0;
      EXPECT_FALSE(grob->notifier->IsConnected(slot, As<Core::INotifyListener>(object), handle)) << slot;
    }
    EXPECT_EQ(fresh->GetConnectedGrob(), nullptr);
  }
}

}  // namespace
