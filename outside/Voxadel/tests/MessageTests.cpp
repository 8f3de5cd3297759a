// Behaviour processors on a grob: registration, one Init each, the order in which a message runs
// them, and names matched on their first eight characters.
#include "GrobTestSupport.h"
#include "Voxadel/BaseBehaviorProcessor.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;

namespace {

using Calls = std::vector<std::string>;

// Lists messages with one priority and writes "<tag>:<call>" to a shared log.
class CLoggingProcessor : public CBaseBehaviorProcessor {
public:
  CLoggingProcessor(std::string tag, Calls& log, std::vector<const char*> messages, ULong priority = 500)
      : m_tag(std::move(tag)), m_log(log) {
    for (const char* message : messages) AddMessage(message, priority);
  }
  const char* GetName() override { return "LoggingProcessor"; }
  void SetGrob(IGrob* grob) override {
    CBaseBehaviorProcessor::SetGrob(grob);
    m_log.push_back(m_tag + ":SetGrob");
  }
  void Init() override { m_log.push_back(m_tag + ":Init"); }
  void Shutdown() override { m_log.push_back(m_tag + ":Shutdown"); }
  std::function<void()> onMessage;

protected:
  void OnMessage(ULong index, Long parameter) override {
    m_log.push_back(m_tag + ":" + std::to_string(index) + "(" + std::to_string(parameter) + ")");
    if (onMessage) onMessage();
  }

private:
  std::string m_tag;
  Calls& m_log;
};

AutoPtr<CLoggingProcessor> Processor(std::string tag, Calls& log, std::vector<const char*> messages, ULong priority = 500) {
  AutoPtr<CLoggingProcessor> processor(new CLoggingProcessor(std::move(tag), log, std::move(messages), priority));
  processor->Release();
  return processor;
}

}  // namespace

TEST_F(GrobTest, AMessageRunsItsProcessorsByPriorityThenInTheOrderAdded) {
  Calls log;  // outlives the grobs, whose processors write to it
  AutoPtr<IGrob> grob = MakeGrob();
  auto late = Processor("late", log, {"Other", "Paint"}, 700);
  auto first = Processor("first", log, {"Paint"}, 300);
  auto early = Processor("early", log, {"Paint"}, 100);
  auto second = Processor("second", log, {"Paint"}, 300);
  for (auto* p : {late.Get(), first.Get(), early.Get(), second.Get()}) grob->AddProcessor(p);
  grob->AddProcessor(first);  // already there: nothing changes
  log.clear();

  grob->Invoke("PaintMsg", 9);  // "PaintMsg" and "Paint" differ within eight characters
  EXPECT_TRUE(log.empty());
  grob->Invoke("Paint", 9);
  EXPECT_EQ(log, (Calls{"early:0(9)", "first:0(9)", "second:0(9)", "late:1(9)"}));

  // A handler that removes a later processor keeps it from running.
  log.clear();
  first->onMessage = [&] { grob->RemoveProcessor(second); };
  grob->Invoke("Paint", 1);
  EXPECT_EQ(log, (Calls{"early:0(1)", "first:0(1)", "late:1(1)"}));
  EXPECT_FALSE(grob->ExistMessage("Nothing"));
  grob->Invoke("Nothing", 1);  // a message nobody lists does nothing
}

TEST_F(GrobTest, EachAddedProcessorGetsSetGrobThenExactlyOneInit) {
  Calls log;  // outlives the grobs, whose processors write to it
  AutoPtr<IGrob> grob = MakeGrob();
  auto before = Processor("before", log, {"A"});
  auto after = Processor("after", log, {"A"});
  grob->AddProcessor(before);
  EXPECT_EQ(log, Calls{"before:SetGrob"});
  grob->Init();
  grob->Init();
  grob->AddProcessor(after);
  grob->Init();
  EXPECT_EQ(log, (Calls{"before:SetGrob", "before:Init", "after:SetGrob", "after:Init"}));

  // Leaving, an initialised processor is shut down; added again it is a new registration.
  log.clear();
  grob->RemoveProcessor(before);
  grob->RemoveProcessor(before);
  grob->AddProcessor(before);
  EXPECT_EQ(log, (Calls{"before:Shutdown", "before:SetGrob", "before:Init"}));
  EXPECT_NE(ErrorOf([&] { grob->AddProcessor(nullptr); }), "<no error>");
}

TEST_F(GrobTest, MessagesAndEventsMatchOnTheirFirstEightCharacters) {
  Calls log;  // outlives the grobs, whose processors write to it
  AutoPtr<IGrob> list = MakeGrob();
  auto processor = Processor("list", log, {"ClearTextListMsg", "geItemDblClicked"});
  list->AddProcessor(processor);
  struct Case {
    const char* invoked;
    bool reaches;
  } cases[] = {
      {"ClearTextList", true},       // the name a caller wrote short
      {"ClearTex", true},
      {"ClearTe", false},
      {"geItemDblCliked", true},     // the misspelling the lists use
      {"geItemDb", true},
      {"geItemD", false},
  };
  for (const Case& c : cases) {
    log.clear();
    list->Invoke(c.invoked, 1);
    EXPECT_EQ(!log.empty(), c.reaches) << c.invoked;
    EXPECT_EQ(list->ExistMessage(c.invoked), c.reaches) << c.invoked;
  }

  // Events: "geStartMove" and "geStartModal" are one event, so a move behaviour and the base's
  // modal handling share it.
  ULong modal = list->AddEvent("geStartModal", "BaseGrob.GrobComponent.qxx");
  EXPECT_EQ(list->AddEvent("geStartMove", "BaseGrob.GrobComponent.qxx"), modal);
  ULong found = kNoHandle;
  EXPECT_TRUE(list->ExistEvent("geStartMo", &found));
  EXPECT_EQ(found, modal);
  EXPECT_FALSE(list->ExistEvent("geStart", &found));
  EXPECT_EQ(found, kNoHandle);
}

TEST_F(GrobTest, AttachmentsHoldBeforeTheirEventAndSkipGrobsThatAreGone) {
  Calls log;  // outlives the grobs, whose processors write to it
  AutoPtr<IGrob> child = MakeGrob();
  AutoPtr<IGrob> parent = MakeGrob();
  AutoPtr<IGrob> other = MakeGrob();
  auto parentProcessor = Processor("parent", log, {"SelectionChanged"});
  auto otherProcessor = Processor("other", log, {"SelectionChanged"});
  parent->AddProcessor(parentProcessor);
  other->AddProcessor(otherProcessor);
  // Attached before the event exists (a behaviour adds its events in its Init), by a name that
  // differs after eight characters.
  child->AttachToEvent("geSelectionChanged", "SelectionChanged", parent->GetInstanceID());
  child->AttachToEvent("geSelectionChanged", "SelectionChanged", other->GetInstanceID());
  child->AttachToEvent("geSelectionChanged", "SelectionChanged", other->GetInstanceID());
  ULong id = child->AddEvent("geSelectionChangedByUser", "");
  log.clear();
  child->ThrowEvent(id, 4);
  EXPECT_EQ(log, (Calls{"parent:0(4)", "other:0(4)"}));

  log.clear();
  ULong otherID = other->GetInstanceID();
  other->RemoveProcessor(otherProcessor);
  other = nullptr;
  child->ThrowEvent(id, 5);
  EXPECT_EQ(log, Calls{"parent:0(5)"});

  std::string label = "CBaseGrob #" + std::to_string(child->GetInstanceID());
  EXPECT_EQ(ErrorOf([&] { child->ThrowEvent(987654321, 0); }),
            "ThrowEvent: no event with id 987654321 in grob " + label);
  EXPECT_EQ(ErrorOf([&] { child->AttachToEvent("geSelectionChanged", "SelectionChanged", otherID); }),
            "AttachToEvent: no grob with instance id " + std::to_string(otherID) + " for \"geSelectionChanged\" of grob " +
                label);
}
