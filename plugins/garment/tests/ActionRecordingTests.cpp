// Undo actions and the road to the application's history: the manager published as
// "Mirevo.ActionManager" keeps the very action it is handed; without one, an action goes with the
// modifier's reference.
#include <gmock/gmock.h>

#include <vector>

#include "ConfigSystem.h"
#include "GarmentKernel.h"
#include "modifiers/ActionRecording.h"
#include "modifiers/LumiBaseAction.h"
#include "support/ErrorText.h"

namespace {

using namespace GarmentTesting;
using Mirevo::IAction;
using Mirevo::IActionManager;

constexpr const char* kActionManagerKey = "Mirevo.ActionManager";

// An edit's action; it tells when it is destroyed.
class CEditAction : public Mirevo::CLumiBaseAction {
public:
  explicit CEditAction(bool& destroyed) : m_destroyed(destroyed) {}
  bool Undo() override { return true; }
  bool Redo() override { return true; }

protected:
  ~CEditAction() override { m_destroyed = true; }

private:
  bool& m_destroyed;
};

// The application's history reduced to what it keeps.
class CKeepingManager : public CObject<CBaseObject, IActionManager> {
public:
  const char* GetName() override { return "KeepingManager"; }
  Long AddAction(IAction* action) override {
    kept.emplace_back(action);
    return static_cast<Long>(kept.size());
  }
  bool Undo() override { return false; }
  bool Redo() override { return false; }
  IAction* GetUndoAction() override { return kept.empty() ? nullptr : kept.back().Get(); }
  std::vector<AutoPtr<IAction>> kept;
};

template <class T>
AutoPtr<T> Made() {
  AutoPtr<T> made(new T);
  made->Release();
  return made;
}

class ActionRecordingTest : public GarmentKernel {
protected:
  Core::CConfigSystem& Config() { return *kernel.GetConfigSystem(); }
  // An edit as a modifier records it: the action made, handed on, and the maker's reference dropped.
  IAction* RecordEdit(IActionManager* manager, bool& destroyed) {
    auto* action = new CEditAction(destroyed);
    Mirevo::RecordAction(manager, action);
    IAction* handed = action;
    action->Release();
    return handed;
  }
};

TEST_F(ActionRecordingTest, EveryActionAnswersTheBasesIdAndNameAndItsIActionView) {
  bool destroyed = false;
  {
    AutoPtr<CEditAction> action(new CEditAction(destroyed));
    action->Release();
    EXPECT_EQ(action->GetImplID(), 868744u);
    EXPECT_STREQ(action->GetName(), "CLumiBaseAction");
    EXPECT_EQ(action->GetInterface(IAction::iid), static_cast<IAction*>(action.Get()));
    EXPECT_EQ(action->GetInterface(IActionManager::iid), nullptr);
    EXPECT_FALSE(kernel.IsRegistered(868744)) << "actions are never made by id";
  }
  EXPECT_TRUE(destroyed);
}

TEST_F(ActionRecordingTest, ThePublishedManagerKeepsTheVeryActionAfterTheModifierLetsGo) {
  AutoPtr<CKeepingManager> manager = Made<CKeepingManager>();
  Config().AddPropertyObject(kActionManagerKey, static_cast<IActionManager*>(manager.Get()));
  IActionManager* found = Mirevo::FindActionManager();
  EXPECT_EQ(found, static_cast<IActionManager*>(manager.Get()));

  bool destroyed = false;
  IAction* handed = RecordEdit(found, destroyed);
  EXPECT_FALSE(destroyed);
  ASSERT_EQ(manager->kept.size(), 1u);
  EXPECT_EQ(manager->kept[0].Get(), handed);
  manager->kept.clear();
  EXPECT_TRUE(destroyed) << "the history held the only reference";
  Config().SetPropertyObject(kActionManagerKey, nullptr);
}

// What the property may hold instead of a manager: nothing to record in, and the action of an edit
// is destroyed as soon as the modifier lets go. The property itself must exist.
TEST_F(ActionRecordingTest, AnEmptyOrForeignActionManagerPropertyGivesNoManagerAndTheEditsActionGoes) {
  AutoPtr<ICommon> section = kernel.CreateObject(ULong(950074));
  struct Row {
    const char* what;
    ICommon* object;
  };
  const Row rows[] = {{"no object", nullptr}, {"an object without IActionManager", section.Get()}};
  Config().AddPropertyObject(kActionManagerKey, nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Config().SetPropertyObject(kActionManagerKey, row.object);
    IActionManager* found = nullptr;
    EXPECT_EQ(ErrorOf([&] { found = Mirevo::FindActionManager(); }), "<no error>");
    EXPECT_EQ(found, nullptr);
    bool destroyed = false;
    RecordEdit(found, destroyed);
    EXPECT_TRUE(destroyed);
  }
  Config().RemoveProperty(kActionManagerKey);
  EXPECT_NE(ErrorOf([] { Mirevo::FindActionManager(); }), "<no error>");
}

}  // namespace
