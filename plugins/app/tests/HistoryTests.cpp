// The undo history as the application reaches it: through the action manager's facade (class id
// 757020, "Mirevo.ActionManager"), the real engine of "Script.script" and the shipped image and
// stubs, to the script-side history, with actions that record what they are asked.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "IScript.h"
#include "Mirevo/IActionManager.h"
#include "history/HistoryCalls.h"
#include "support/ErrorText.h"
#include "support/KernelWithFolder.h"

using namespace Varnoth;
using namespace Mirevo;

namespace {

// Notes every Undo and Redo in a journal shared by the test's actions and says whether it is alive.
class CRecordingAction : public CObject<CBaseObject, IAction> {
public:
  CRecordingAction(std::string name, bool answer, std::vector<std::string>& journal, std::map<std::string, int>& alive)
      : m_name(std::move(name)), m_answer(answer), m_journal(journal), m_alive(alive) {
    ++m_alive[m_name];
  }
  ~CRecordingAction() override { --m_alive[m_name]; }
  const char* GetName() override { return "RecordingAction"; }
  bool Undo() override {
    m_journal.push_back("undo " + m_name);
    return m_answer;
  }
  bool Redo() override {
    m_journal.push_back("redo " + m_name);
    return m_answer;
  }

private:
  std::string m_name;
  bool m_answer;
  std::vector<std::string>& m_journal;
  std::map<std::string, int>& m_alive;
};

class HistoryTest : public KernelWithFolder {
protected:
  void SetUp() override {
    KernelWithFolder::SetUp();
    ASSERT_EQ(ErrorOf([&] { Prepare(); }), "<no error>");
  }
  void Prepare() {
    kernel.RegisterDirectory(PRODUCT_DIR);
    vfs->MountFileSystem(500, RUN_DIR, "./");
    engine = kernel.CreateObject(2000);
    ASSERT_NE(engine.Get(), nullptr);
    const auto* errors = engine->LoadImage("Dat/Scripts/App/Tessamor.image.xml", "Dat/Scripts/App/", "Stubs.xml",
                                           Core::scriptLoadStrict);
    for (const auto& error : *errors) ADD_FAILURE() << error.file << ":" << error.line << ": " << error.text;
    ASSERT_TRUE(errors->empty());
    Config().AddPropertyObject("Script.script", engine.Get());
    AutoPtr<ICommon> facade = kernel.CreateObject(757020);
    manager = facade;
    ASSERT_NE(manager.Get(), nullptr);
    Config().AddPropertyObject("Mirevo.ActionManager", static_cast<ICommon*>(manager.Get()));
  }
  void TearDown() override {
    if (Config().ExistProperty("Mirevo.ActionManager")) Config().RemoveProperty("Mirevo.ActionManager");
    manager = nullptr;
    if (Config().ExistProperty("Script.script")) Config().RemoveProperty("Script.script");
    engine = nullptr;
    KernelWithFolder::TearDown();
  }
  Core::CConfigSystem& Config() { return *kernel.GetConfigSystem(); }

  // Adds a new action through the facade and lets go of the test's own reference right after, as
  // the system's code does: whatever keeps it alive afterwards is the history.
  std::string Add(const std::string& name) {
    bool answer = name.find('!') == std::string::npos;
    IAction* action = new CRecordingAction(name, answer, journal, alive);
    names[action] = name;
    Long result = manager->AddAction(action);
    action->Release();
    return std::to_string(result);
  }
  // The action the history answers, by the name it was made with; "a copy" for any other object.
  std::string Named(IAction* action) {
    if (action == nullptr) return "null";
    auto found = names.find(action);
    return found != names.end() ? found->second : "a copy";
  }
  std::string Alive() {
    std::string list;
    for (const auto& [name, count] : alive)
      for (int i = 0; i < count; ++i) list += (list.empty() ? "" : " ") + name;
    return list;
  }
  static std::string Text(bool value) { return value ? "true" : "false"; }

  AutoPtr<IScript> engine;
  AutoPtr<IActionManager> manager;
  std::vector<std::string> journal;
  std::map<std::string, int> alive;
  std::map<IAction*, std::string> names;
};

}  // namespace

// Each step: what is done, its answer, what the actions were asked meanwhile, and which actions are
// still alive afterwards. An action whose name has "!" answers false when asked to undo or redo.
TEST_F(HistoryTest, UndoAndRedoWalkTheKeptActionsNewestFirstAndAddingDropsTheRedoableOnes) {
  struct Step {
    std::string what;
    std::string answer;
    std::string asked;
    std::string alive;
  };
  std::map<std::string, std::function<std::string(const std::string&)>> operations = {
      {"add", [&](const std::string& name) { return Add(name); }},
      {"undo", [&](const std::string&) { return Text(manager->Undo()); }},
      {"redo", [&](const std::string&) { return Text(manager->Redo()); }},
      {"last", [&](const std::string&) { return Named(manager->GetUndoAction()); }},
      {"clear", [&](const std::string&) { App::ClearHistory(); return std::string("-"); }},
      {"canUndo", [&](const std::string&) { return Text(App::CanUndo()); }},
      {"canRedo", [&](const std::string&) { return Text(App::CanRedo()); }},
  };
  const Step steps[] = {
      {"last", "null", "", ""},
      {"undo", "false", "", ""},
      {"redo", "false", "", ""},
      {"add A", "0", "", "A"},
      {"add B", "0", "", "A B"},
      {"last", "B", "", "A B"},
      {"canUndo", "true", "", "A B"},
      {"canRedo", "false", "", "A B"},
      {"undo", "true", "undo B", "A B"},
      {"last", "A", "", "A B"},
      {"canRedo", "true", "", "A B"},
      {"undo", "true", "undo A", "A B"},
      {"last", "null", "", "A B"},
      {"canUndo", "false", "", "A B"},
      {"undo", "false", "", "A B"},
      {"redo", "true", "redo A", "A B"},
      {"add C", "0", "", "A C"},
      {"canRedo", "false", "", "A C"},
      {"redo", "false", "", "A C"},
      {"last", "C", "", "A C"},
      {"undo", "true", "undo C", "A C"},
      {"add D", "0", "", "A D"},
      {"clear", "-", "", ""},
      {"last", "null", "", ""},
      {"undo", "false", "", ""},
      {"redo", "false", "", ""},
      // A failed undo or redo still moves the cursor: the history never asks the same action twice.
      {"add E", "0", "", "E"},
      {"add F!", "0", "", "E F!"},
      {"undo", "false", "undo F!", "E F!"},
      {"last", "E", "", "E F!"},
      {"redo", "false", "redo F!", "E F!"},
      {"last", "F!", "", "E F!"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::size_t space = step.what.find(' ');
    const std::string operation = step.what.substr(0, space);
    const std::string argument = space == std::string::npos ? "" : step.what.substr(space + 1);
    journal.clear();
    std::string answer;
    EXPECT_EQ(ErrorOf([&] { answer = operations.at(operation)(argument); }), "<no error>");
    EXPECT_EQ(answer, step.answer);
    std::string asked;
    for (const std::string& entry : journal) asked += (asked.empty() ? "" : ", ") + entry;
    EXPECT_EQ(asked, step.asked);
    EXPECT_EQ(Alive(), step.alive);
  }
}

// The script-side history goes with the facade that it was made for, and with it every action it
// still held, undoable and redoable alike.
TEST_F(HistoryTest, TheHistoryReleasesEveryActionWhenItsFacadeGoes) {
  Add("A");
  Add("B");
  Add("C");
  manager->Undo();
  EXPECT_EQ(Alive(), "A B C");
  Config().RemoveProperty("Mirevo.ActionManager");
  manager = nullptr;
  EXPECT_EQ(Alive(), "");
  EXPECT_EQ(journal, std::vector<std::string>{"undo C"});
}

// An action that reaches the history in the middle of its own undo (a compound one recording its
// step) finds the cursor already moved back: the new action replaces the one being undone.
TEST_F(HistoryTest, AnActionAddedWhileAnotherIsUndoneDropsTheOneBeingUndone) {
  class CAddingAction : public CObject<CBaseObject, IAction> {
  public:
    explicit CAddingAction(std::function<void()> onUndo) : m_onUndo(std::move(onUndo)) {}
    const char* GetName() override { return "AddingAction"; }
    bool Undo() override {
      m_onUndo();
      return true;
    }
    bool Redo() override { return true; }

  private:
    std::function<void()> m_onUndo;
  };
  Add("A");
  IAction* adding = new CAddingAction([this] { Add("inner"); });
  manager->AddAction(adding);
  adding->Release();
  manager->Undo();
  EXPECT_EQ(Named(manager->GetUndoAction()), "inner");
  EXPECT_FALSE(App::CanRedo());
  EXPECT_EQ(Alive(), "A inner");
}

// The history's own calls reach the history published under "Mirevo.ActionManager"; without it
// they fail with Core's missing-property error and change nothing.
TEST_F(HistoryTest, TheNativeCallsNeedThePublishedActionManager) {
  Add("A");
  Config().RemoveProperty("Mirevo.ActionManager");
  const std::string missing = "Error in GetProperty(\"Mirevo.ActionManager\").\n  Can't GetProperty ActionManager. It doesn't exist";
  EXPECT_EQ(ErrorOf([] { App::ClearHistory(); }), missing);
  EXPECT_EQ(ErrorOf([] { App::CanUndo(); }), missing);
  EXPECT_EQ(ErrorOf([] { App::CanRedo(); }), missing);
  EXPECT_EQ(Alive(), "A");
  EXPECT_EQ(Named(manager->GetUndoAction()), "A");
}
