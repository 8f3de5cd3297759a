#pragma once
// A fabric pipeline made by its class id and built over the small torso, with what it talks to
// recorded: fabric modifiers that write every call into one log shared by the case (so that the
// order across modifiers and fabrics shows), keep a snapshot of every element after they were
// applied and put it back into the fabric they edit when they are activated, as the fabric
// modifiers do; listeners of the fabrics' notifications writing into the same log; and the
// application's history as an object that keeps the actions it is given.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Mirevo/IFabric.h"
#include "Mirevo/IFabricPipeline.h"
#include "MoldPipelineFixture.h"
#include "Voxadel/IMeshBuffer.h"
#include "fabricpipeline/FabricPipeline.h"
#include "strips/StripSnapshot.h"

namespace GarmentTesting {

constexpr ULong kFabricPipelineClass = 881989;
constexpr ULong kFabricClass = 657319;
// Registered by the tests only, so that saved pipelines can hold it.
constexpr ULong kRecordingFabricModifierClass = 8819890;

using Log = std::vector<std::string>;

// Every call goes into the shared log as "<label>.<call>"; Apply answers `answer` after running
// `onApply` on the fabric. Its label and answer are its saved state.
class CRecordingFabricModifier : public CObject<Core::CBaseSerializable, Mirevo::IFabricModifier> {
public:
  static constexpr ULong implID = kRecordingFabricModifierClass;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Testing::CRecordingFabricModifier";

  CRecordingFabricModifier() = default;
  CRecordingFabricModifier(std::shared_ptr<Log> log, std::string label, bool answer = true)
      : log(std::move(log)), label(std::move(label)), answer(answer) {}

  const char* GetName() override { return "CRecordingFabricModifier"; }
  ULong GetImplID() override { return implID; }
  ICommon* GetInterface(Long id) override {
    if (id == Mirevo::IModifier::iid) return static_cast<Mirevo::IModifier*>(this);
    return CObject::GetInterface(id);
  }

  std::uint16_t GetOrder() override { return 1000; }
  void SetEnvironment(Voxadel::IGrob*, Mirevo::IViewport*) override { Write("SetEnvironment"); }
  void Create() override { Write("Create"); }
  void Destroy() override { Write("Destroy"); }
  // As a fabric modifier shows what the last evaluation gave: its snapshots written back into the
  // working fabric, which is rebuilt.
  void Activate() override {
    Write("Activate");
    if (fabric != nullptr && !snapshots.empty()) {
      RestoreApplied(fabric);
      fabric->UpdateMesh();
    }
  }
  void Deactivate() override { Write("Deactivate"); }
  bool Apply(ICommon* target) override {
    auto* on = static_cast<Mirevo::IFabric*>(target);
    Write("Apply", on);
    if (onApply) onApply(*on);
    return answer;
  }
  void SetFabric(Mirevo::IFabric* given) override {
    Write("SetFabric");
    fabric = given;
  }
  void SetSceneNode(Mirevo::ISceneGraphNode* node) override {
    Write("SetSceneNode");
    sceneNode = node;
  }
  void SetActionManager(Mirevo::IActionManager* given) override {
    Write("SetActionManager");
    manager = given;
  }
  void PreApply(Mirevo::IFabric* on) override { Write("PreApply", on); }
  void PostApply(Mirevo::IFabric* on) override {
    Write("PostApply", on);
    snapshots.clear();
    for (std::uint16_t i = 0; i < on->GetNumElements(); ++i) snapshots.push_back(Mirevo::TakeStripGeometry(*on->GetElement(i)));
  }
  void RestoreApplied(Mirevo::IFabric* on) override {
    for (std::uint16_t i = 0; i < on->GetNumElements() && i < snapshots.size(); ++i) {
      Mirevo::IStrip& element = *on->GetElement(i);
      if (element.IsVisible()) Mirevo::WriteStripGeometry(element, snapshots[i], Mirevo::ChangedFlag::FromSnapshot);
    }
  }
  bool HasChanges() override { return changes; }

  void Serialize(Core::CSerializationManager& m, void*) override {
    m.Serialize(label, "Label");
    m.Serialize(answer, "Answer");
  }
  void Unserialize(Core::CSerializationManager& m, unsigned char, void*) override {
    m.Unserialize(label, "Label");
    m.Unserialize(answer, "Answer");
  }

  // The fabrics its calls were made with, in order ("Apply", "PreApply", "PostApply").
  std::vector<Mirevo::IFabric*> fabrics;
  std::shared_ptr<Log> log = std::make_shared<Log>();
  std::string label = "loaded";
  bool answer = true;
  bool changes = false;
  std::function<void(Mirevo::IFabric&)> onApply;
  std::vector<Mirevo::StripGeometry> snapshots;
  Mirevo::IFabric* fabric = nullptr;
  Mirevo::ISceneGraphNode* sceneNode = nullptr;
  Mirevo::IActionManager* manager = nullptr;

protected:
  ~CRecordingFabricModifier() override { Write("Released"); }

private:
  void Write(const char* call, Mirevo::IFabric* on = nullptr) {
    log->push_back(label + "." + call);
    if (on != nullptr) fabrics.push_back(on);
  }
};

// What an object tells, written into the shared log as "<label>.<name>".
class CLoggedNotifications : public CObject<CBaseObject, Mirevo::INotifyGenerator> {
public:
  CLoggedNotifications(std::shared_ptr<Log> log, std::string label) : log(std::move(log)), label(std::move(label)) {}
  const char* GetName() override { return "LoggedNotifications"; }
  void ConnectObject(INotifyGenerator*) override {}
  void DisconnectObject(INotifyGenerator*) override {}
  void SendNotification(const char*, Mirevo::CNotificationParameters*) override {}
  void GetNotification(const char* name, Mirevo::CNotificationParameters*) override { log->push_back(label + "." + name); }

  std::shared_ptr<Log> log;
  std::string label;
};

class FabricPipelineTest : public MoldTest {
protected:
  void SetUp() override {
    MoldTest::SetUp();
    Core::RegisterClass<CRecordingFabricModifier>(kernel);
    history = Made<CKeptActions>();
    kernel.GetConfigSystem()->AddPropertyObject(kActionManagerKey, history->GetInterface(ICommon::iid));
    pipeline = Make<Mirevo::IFabricPipeline>(kFabricPipelineClass);
    ASSERT_TRUE(Load(Write(SmallTorso())));
    ASSERT_EQ(mold->GetNumStrips(), 5u);
  }
  void TearDown() override {
    pipeline = nullptr;
    if (kernel.GetConfigSystem()->ExistProperty(kActionManagerKey)) kernel.GetConfigSystem()->RemoveProperty(kActionManagerKey);
    history = nullptr;
    MoldTest::TearDown();
  }

public:  // for the cases of the tables
  void Build() { pipeline->BuildFabric(mold); }
  AutoPtr<CRecordingFabricModifier> Added(const std::string& label, bool answer = true) {
    AutoPtr<CRecordingFabricModifier> modifier = Made<CRecordingFabricModifier>(log, label, answer);
    pipeline->AddModifier(modifier);
    return modifier;
  }
  void Tell(const char* name) { As<Mirevo::INotifyGenerator>(pipeline)->GetNotification(name, nullptr); }
  // What the fabric tells from now on goes into the log under the label.
  void Listen(Mirevo::IFabric* fabric, const std::string& label) {
    listeners.push_back(Made<CLoggedNotifications>(log, label));
    As<Mirevo::INotifyGenerator>(fabric)->ConnectObject(listeners.back());
  }

  Mirevo::CFabricPipeline& Concrete() { return *static_cast<Mirevo::CFabricPipeline*>(pipeline.Get()); }
  Mirevo::IFabric& Evaluated() { return *pipeline->GetFabric(); }
  Mirevo::IFabric& Working() { return *Concrete().GetWorkingFabric(); }

  std::shared_ptr<Log> log = std::make_shared<Log>();
  AutoPtr<CKeptActions> history;
  AutoPtr<Mirevo::IFabricPipeline> pipeline;
  std::vector<AutoPtr<CLoggedNotifications>> listeners;
};

}  // namespace GarmentTesting
