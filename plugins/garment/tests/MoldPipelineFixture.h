#pragma once
// A mold pipeline made by its class id over the small torso, with what it talks to recorded: mold
// modifiers that log every call and move one section by a fixed step in x when they are applied,
// a receiver of the pipeline's notifications, and the application's history as an object that
// keeps the actions it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ConfigSystem.h"
#include "Mirevo/IActionManager.h"
#include "Mirevo/ILoosenMoldData.h"
#include "Mirevo/IModifier.h"
#include "Mirevo/IMoldPipeline.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "MoldFixture.h"
#include "Render/IRenderSystemClient.h"
#include "SerializationManager.h"
#include "moldpipeline/MoldPipeline.h"

namespace GarmentTesting {

constexpr ULong kPipelineClass = 74494;
// Registered by the tests only, so that saved pipelines can hold it.
constexpr ULong kRecordingModifierClass = 7449400;
constexpr const char* kActionManagerKey = "Mirevo.ActionManager";

template <class I>
I* As(ICommon* object) {
  return object != nullptr ? static_cast<I*>(object->GetInterface(I::iid)) : nullptr;
}

// Moves its section by `step` in x: on Apply when the mold marks the section changed, on ApplyTo
// always. Its section, step and answer are its saved state.
class CRecordingModifier : public CObject<Core::CBaseSerializable, Mirevo::IMoldModifier> {
public:
  static constexpr ULong implID = kRecordingModifierClass;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Testing::CRecordingModifier";

  CRecordingModifier() = default;
  CRecordingModifier(std::uint16_t section, float step, bool answer = true)
      : section(section), step(step), answer(answer) {}

  const char* GetName() override { return "CRecordingModifier"; }
  ULong GetImplID() override { return implID; }
  ICommon* GetInterface(Long id) override {
    if (id == Mirevo::IModifier::iid) return static_cast<Mirevo::IModifier*>(this);
    return CObject::GetInterface(id);
  }

  std::uint16_t GetOrder() override { return 100; }
  void SetEnvironment(Voxadel::IGrob* container, Mirevo::IViewport* view) override {
    calls.push_back("SetEnvironment");
    panelContainer = container;
    viewport = view;
  }
  void Create() override { calls.push_back("Create"); }
  void Destroy() override { calls.push_back("Destroy"); }
  void Activate() override { calls.push_back("Activate"); }
  void Deactivate() override { calls.push_back("Deactivate"); }
  bool Apply(ICommon* target) override {
    calls.push_back("Apply");
    Mirevo::IMold* on = target != nullptr ? static_cast<Mirevo::IMold*>(target) : mold;
    applied.push_back(on);
    if (section < on->GetNumSections() && on->IsSectionChanged(section)) Move(*on);
    return answer;
  }
  bool ApplyTo(Mirevo::IMold* target) override {
    calls.push_back("ApplyTo");
    applied.push_back(target);
    Move(*target);
    return true;
  }
  void SetMold(Mirevo::IMold* given) override {
    calls.push_back("SetMold");
    mold = given;
  }
  void SetSceneNode(Mirevo::ISceneGraphNode* node) override {
    calls.push_back("SetSceneNode");
    sceneNode = node;
  }
  void SetActionManager(Mirevo::IActionManager* given) override {
    calls.push_back("SetActionManager");
    manager = given;
  }
  void OnSelectionChanged() override { calls.push_back("OnSelectionChanged"); }
  bool IsModified() override { return modified; }

  void Serialize(Core::CSerializationManager& m, void*) override {
    m.Serialize(section, "Section");
    m.Serialize(step, "Step");
    m.Serialize(answer, "Answer");
  }
  void Unserialize(Core::CSerializationManager& m, unsigned char, void*) override {
    m.Unserialize(section, "Section");
    m.Unserialize(step, "Step");
    m.Unserialize(answer, "Answer");
  }

  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  std::uint16_t section = 0;
  float step = 0;
  bool answer = true;
  bool modified = false;
  std::vector<std::string> calls;
  std::vector<Mirevo::IMold*> applied;  // the molds Apply and ApplyTo worked on
  Mirevo::IMold* mold = nullptr;
  Mirevo::ISceneGraphNode* sceneNode = nullptr;
  Mirevo::IActionManager* manager = nullptr;
  Voxadel::IGrob* panelContainer = nullptr;
  Mirevo::IViewport* viewport = nullptr;

private:
  void Move(Mirevo::IMold& on) {
    AutoPtr<Mirevo::ISection> moved = on.GetSection(section);
    for (std::uint16_t j = 0; j < moved->GetNumPoints(); ++j) {
      Math::CPoint3f p;
      moved->GetPoint(p, j);
      moved->SetPoint(j, p.x + step, p.y, p.z);
    }
  }
};

// The names the pipeline sent, in order.
class CHeardNotifications : public CObject<CBaseObject, Mirevo::INotifyGenerator> {
public:
  const char* GetName() override { return "HeardNotifications"; }
  void ConnectObject(INotifyGenerator*) override {}
  void DisconnectObject(INotifyGenerator*) override {}
  void SendNotification(const char*, Mirevo::CNotificationParameters*) override {}
  void GetNotification(const char* name, Mirevo::CNotificationParameters*) override { names.emplace_back(name); }

  std::vector<std::string> names;
};

class CKeptActions : public CObject<CBaseObject, Mirevo::IActionManager> {
public:
  const char* GetName() override { return "KeptActions"; }
  Long AddAction(Mirevo::IAction* action) override {
    actions.emplace_back(action);
    return static_cast<Long>(actions.size());
  }
  bool Undo() override { return false; }
  bool Redo() override { return false; }
  Mirevo::IAction* GetUndoAction() override { return nullptr; }

  std::vector<AutoPtr<Mirevo::IAction>> actions;
};

// A new object whose only reference the AutoPtr holds.
template <class T, class... Args>
AutoPtr<T> Made(Args&&... args) {
  AutoPtr<T> made(new T(std::forward<Args>(args)...));
  made->Release();
  return made;
}

class MoldPipelineTest : public MoldTest {
protected:
  void SetUp() override {
    MoldTest::SetUp();
    Core::RegisterClass<CRecordingModifier>(kernel);
    history = Made<CKeptActions>();
    kernel.GetConfigSystem()->AddPropertyObject(kActionManagerKey, history->GetInterface(ICommon::iid));
    pipeline = Make<Mirevo::IMoldPipeline>(kPipelineClass);
    heard = Made<CHeardNotifications>();
    As<Mirevo::INotifyGenerator>(pipeline)->ConnectObject(heard);
  }
  void TearDown() override {
    pipeline = nullptr;
    heard = nullptr;
    if (kernel.GetConfigSystem()->ExistProperty(kActionManagerKey)) kernel.GetConfigSystem()->RemoveProperty(kActionManagerKey);
    history = nullptr;
    MoldTest::TearDown();
  }

public:  // for the cases of the tables
  void SetSmallTorso() { ASSERT_TRUE(pipeline->SetMold(Write(SmallTorso()).c_str())); }
  AutoPtr<CRecordingModifier> Added(std::uint16_t section, float step, bool answer = true) {
    AutoPtr<CRecordingModifier> modifier = Made<CRecordingModifier>(section, step, answer);
    pipeline->AddModifier(modifier);
    return modifier;
  }

  Mirevo::CMoldPipeline& Concrete() { return *static_cast<Mirevo::CMoldPipeline*>(pipeline.Get()); }
  Mirevo::IMold& Working() { return *pipeline->GetMold(); }
  Mirevo::IMold& Evaluated() { return *Concrete().GetEvaluatedMold(); }

  static Math::CPoint3f Point(Mirevo::IMold& of, std::uint16_t section, std::uint16_t point = 0) {
    Math::CPoint3f p;
    of.GetSection(section)->GetPoint(p, point);
    return p;
  }
  static std::vector<Math::CPoint3f> Points(Mirevo::IMold& of, std::uint16_t section) {
    AutoPtr<Mirevo::ISection> s = of.GetSection(section);
    std::vector<Math::CPoint3f> points(s->GetNumPoints());
    for (std::uint16_t j = 0; j < points.size(); ++j) s->GetPoint(points[j], j);
    return points;
  }
  // The user's edit of the active modifier: the section moved on the working mold and marked
  // changed, the mold to be redrawn and announced.
  void Edit(std::uint16_t section, float dx) {
    AutoPtr<Mirevo::ISection> s = Working().GetSection(section);
    for (std::uint16_t j = 0; j < s->GetNumPoints(); ++j) {
      Math::CPoint3f p;
      s->GetPoint(p, j);
      s->SetPoint(j, p.x + dx, p.y, p.z);
    }
    Working().SetSectionChanged(section, true);
    Working().SetDirty(true);
  }
  // A draw of the working mold, which announces "UpdateMesh" to the pipeline when it was asked to.
  void DrawWorking() {
    Render::IRenderSystemClient* drawn = nullptr;
    Math::CTransformf transform = Math::CTransformf::Identity();
    As<Render::IRenderSystemClient>(pipeline->GetMold())->GetSubObject(0, drawn, transform);
  }
  void TellWorking(const char* name) { As<Mirevo::INotifyGenerator>(pipeline->GetMold())->SendNotification(name, nullptr); }

  AutoPtr<CKeptActions> history;
  AutoPtr<Mirevo::IMoldPipeline> pipeline;
  AutoPtr<CHeardNotifications> heard;
};

}  // namespace GarmentTesting
