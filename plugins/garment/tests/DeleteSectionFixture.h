#pragma once
// The delete-section modifier over a loaded small torso (eight sections), wired as the mold pipeline
// wires an added modifier (SetMold, SetActionManager with the published history, Create), with an
// undo history of the test's own published as "Mirevo.ActionManager", the grob manager running (the
// panel's buttons are found by instance id), and what the mold tells its listeners recorded: a draw
// after SetDirty (true) tells "UpdateMesh", so a draw shows whether the mold was marked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kelm/IKelmSubSystem.h"
#include "Mirevo/IActionManager.h"
#include "Mirevo/IDeleteSectionModifier.h"
#include "Mirevo/ILineCollection.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "MoldFixture.h"
#include "MoldLines.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobManager.h"
#include "deletesection/DeleteSectionModifier.h"
#include "modifiers/ActionRecording.h"

namespace GarmentTesting {

constexpr ULong kDeleteSectionClass = 880433;
constexpr ULong kGrobManagerClass = 737427;
constexpr const char* kActionManagerKey = "Mirevo.ActionManager";

// An undo history as the application keeps one: the very actions, newest undone first, a new
// action dropping those undone.
class CTestHistory : public CObject<CBaseObject, Mirevo::IActionManager> {
public:
  const char* GetName() override { return "TestHistory"; }
  Long AddAction(Mirevo::IAction* action) override {
    actions.resize(cursor);
    actions.emplace_back(action);
    cursor = actions.size();
    return 0;
  }
  bool Undo() override { return cursor > 0 && actions[--cursor]->Undo(); }
  bool Redo() override { return cursor < actions.size() && actions[cursor++]->Redo(); }
  Mirevo::IAction* GetUndoAction() override { return cursor > 0 ? actions[cursor - 1].Get() : nullptr; }

  std::vector<AutoPtr<Mirevo::IAction>> actions;
  std::size_t cursor = 0;
};

// What the mold tells its listeners, by name.
class CMoldHeard : public CObject<CBaseObject, Mirevo::INotifyGenerator> {
public:
  const char* GetName() override { return "MoldHeard"; }
  void ConnectObject(INotifyGenerator*) override {}
  void DisconnectObject(INotifyGenerator*) override {}
  void SendNotification(const char*, Mirevo::CNotificationParameters*) override {}
  void GetNotification(const char* name, Mirevo::CNotificationParameters*) override { heard.emplace_back(name); }
  // Whether the name was heard since the last look, which forgets what was heard.
  bool Took(const std::string& name) {
    bool found = false;
    for (const std::string& h : heard) found = found || h == name;
    heard.clear();
    return found;
  }

  std::vector<std::string> heard;
};

class DeleteSectionTest : public MoldTest {
protected:
  using Modifier = Mirevo::CDeleteSectionModifier;

  void SetUp() override {
    MoldTest::SetUp();
    history = new CTestHistory;
    history->Release();
    kernel.GetConfigSystem()->AddPropertyObject(kActionManagerKey, static_cast<Mirevo::IActionManager*>(history.Get()));
    grobs = kernel.CreateObject(kGrobManagerClass);
    ASSERT_NE(grobs.Get(), nullptr);
    grobs->Init();
    grobManager = grobs;
    ASSERT_TRUE(Load(Write(SmallTorso())));
    lines = LinesOf(*mold);
    ASSERT_NE(lines.Get(), nullptr);
    heard = Listen(*mold);
    modifier = Added(mold);
  }
  void TearDown() override {
    if (modifier != nullptr) modifier->Destroy();
    modifier = nullptr;
    history = nullptr;
    heard = nullptr;
    lines = nullptr;
    buttons.clear();
    panel = nullptr;
    grobManager = nullptr;
    if (grobs != nullptr) grobs->Shutdown();
    grobs = nullptr;
    if (kernel.GetConfigSystem()->ExistProperty(kActionManagerKey)) kernel.GetConfigSystem()->RemoveProperty(kActionManagerKey);
    MoldTest::TearDown();
  }

  // A new modifier as the pipeline's AddModifier leaves it on the mold.
  AutoPtr<Modifier> Added(Mirevo::IMold* on) {
    AutoPtr<Mirevo::IDeleteSectionModifier> made = Make<Mirevo::IDeleteSectionModifier>(kDeleteSectionClass);
    EXPECT_NE(made.Get(), nullptr);
    made->SetMold(on);
    if (Mirevo::IActionManager* manager = Mirevo::FindActionManager()) made->SetActionManager(manager);
    made->Create();
    return AutoPtr<Modifier>(static_cast<Modifier*>(made.Get()));
  }

  static AutoPtr<Mirevo::ILineCollection> LinesOf(Mirevo::IMold& of) { return MoldLines(of); }
  static AutoPtr<CMoldHeard> Listen(Mirevo::IMold& to) {
    AutoPtr<CMoldHeard> listener(new CMoldHeard);
    listener->Release();
    static_cast<Mirevo::INotifyGenerator*>(to.GetInterface(Mirevo::INotifyGenerator::iid))->ConnectObject(listener);
    return listener;
  }
  // Whether the mold was marked dirty (and told to announce it) since the last look.
  bool Dirtied(Mirevo::IMold& of, CMoldHeard& listener) {
    listener.heard.clear();
    DrawMold(of);
    return listener.Took("UpdateMesh");
  }
  bool Dirtied() { return Dirtied(*mold, *heard); }

  void Select(const std::vector<std::uint16_t>& sections) {
    for (std::uint16_t s : sections) lines->SelectLine(s, true);
  }
  std::vector<std::uint16_t> Selected() {
    std::vector<std::uint16_t> selected;
    for (std::uint16_t k = 0; k < mold->GetNumSelectedSections(); ++k) selected.push_back(mold->GetSelectedSection(k));
    return selected;
  }
  // The sections that are off.
  static std::vector<std::uint16_t> Off(Mirevo::IMold& of) {
    std::vector<std::uint16_t> off;
    for (std::uint16_t s = 0; s < of.GetNumSections(); ++s) {
      if (!of.GetSection(s)->GetState()) off.push_back(s);
    }
    return off;
  }
  std::vector<std::uint16_t> Off() { return Off(*mold); }
  std::vector<std::uint16_t> Changed() {
    std::vector<std::uint16_t> changed;
    for (std::uint16_t s = 0; s < mold->GetNumSections(); ++s) {
      if (mold->IsSectionChanged(s)) changed.push_back(s);
    }
    return changed;
  }
  std::vector<std::uint16_t> AllSections() {
    std::vector<std::uint16_t> all;
    for (std::uint16_t s = 0; s < mold->GetNumSections(); ++s) all.push_back(s);
    return all;
  }
  // The flags that are off.
  std::vector<std::uint16_t> FlagsOff(Modifier& of) {
    std::vector<std::uint16_t> off;
    for (std::size_t s = 0; s < of.SectionFlags().size(); ++s) {
      if (!of.SectionFlags()[s]) off.push_back(static_cast<std::uint16_t>(s));
    }
    return off;
  }
  void SwitchDirectly(const std::vector<std::uint16_t>& sections, bool on) {
    for (std::uint16_t s : sections) mold->GetSection(s)->SetState(on);
  }
  // Sections switched off through the modifier, as the delete button does, with the selection cleared after.
  void Delete(const std::vector<std::uint16_t>& sections) {
    Select(sections);
    modifier->DeleteSelectedSections();
    mold->ClearSelection();
  }

  // A grob of the running grob manager named as a panel button, and a click of it as its "ButtonUp"
  // reaches the modifier's behaviour.
  Long Button(const std::string& name) {
    AutoPtr<Voxadel::IGrob> button = kernel.CreateObject("Voxadel::CBaseGrob");
    button->SetInstanceName(name.c_str());
    buttons.push_back(button);
    return static_cast<Long>(button->GetInstanceID());
  }
  void Click(const std::string& name) {
    AutoPtr<Voxadel::IBehaviorProcessor> behaviour(modifier);
    behaviour->Invoke(0, Button(name));
  }
  // A panel of the test's own, given to the modifier's behaviour as the grob it serves.
  void GivePanel(bool disabled) {
    panel = kernel.CreateObject("Voxadel::CBaseGrob");
    panel->AddProperty("LocalState.bDisabled", "", disabled, Voxadel::ePropertyModeDefault);
    AutoPtr<Voxadel::IBehaviorProcessor>(modifier)->SetGrob(panel);
  }

  AutoPtr<CTestHistory> history;
  AutoPtr<Kelm::IKelmSubSystem> grobs;
  AutoPtr<Voxadel::IGrobManager> grobManager;
  AutoPtr<Mirevo::ILineCollection> lines;
  AutoPtr<CMoldHeard> heard;
  AutoPtr<Modifier> modifier;
  AutoPtr<Voxadel::IGrob> panel;
  std::vector<AutoPtr<Voxadel::IGrob>> buttons;
};

}  // namespace GarmentTesting
