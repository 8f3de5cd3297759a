#pragma once
// The fabric pipeline's part of the saved-pipeline fuzzer: a fabric pipeline over the seed's mold
// holding fabric modifiers of a fuzzer-only class with saved state of their own (strip indices, an
// offset and their answer), and what a loaded one must stand: built over the loaded mold, told
// every notification of the mold pipeline, a modifier activated and ended.
#include <cstdint>
#include <vector>

#include "Kernel.h"
#include "Mirevo/IFabric.h"
#include "Mirevo/IFabricPipeline.h"
#include "Mirevo/IModifier.h"
#include "Mirevo/IMoldPipeline.h"
#include "Mirevo/IStrip.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "SerializeHelperSTL.h"
#include "StartedGarmentKernel.h"
#include "fabricpipeline/FabricPipeline.h"

namespace GarmentPrograms {

constexpr ULong kFabricPipelineClass = 881989;
constexpr ULong kFuzzFabricModifierClass = 8819891;
constexpr const char* kFabricNode = "FabricPipeline";

// Moves vertex 0 of each listed strip of the fabric it is applied to by its offset in y, skipping
// indices the fabric does not have, and answers as saved.
class CFuzzFabricModifier : public CObject<Core::CBaseSerializable, Mirevo::IFabricModifier> {
public:
  static constexpr ULong implID = kFuzzFabricModifierClass;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Testing::CFuzzFabricModifier";

  const char* GetName() override { return "CFuzzFabricModifier"; }
  ULong GetImplID() override { return implID; }
  ICommon* GetInterface(Long id) override {
    if (id == Mirevo::IModifier::iid) return static_cast<Mirevo::IModifier*>(this);
    return CObject::GetInterface(id);
  }

  std::uint16_t GetOrder() override { return 1000; }
  void SetEnvironment(Voxadel::IGrob*, Mirevo::IViewport*) override {}
  void Create() override {}
  void Destroy() override {}
  void Activate() override {}
  void Deactivate() override {}
  bool Apply(ICommon* target) override {
    auto* fabric = static_cast<Mirevo::IFabric*>(target);
    for (std::uint16_t index : strips) {
      if (index >= fabric->GetNumElements()) continue;
      Mirevo::IStrip& strip = *fabric->GetElement(index);
      if (strip.GetNumVertices() == 0) continue;
      Math::CPoint3f p = strip.GetVertexPosition(0);
      strip.SetVertexPosition(0, {p.x, p.y + offset, p.z});
    }
    return answer;
  }
  void SetFabric(Mirevo::IFabric*) override {}
  void SetSceneNode(Mirevo::ISceneGraphNode*) override {}
  void SetActionManager(Mirevo::IActionManager*) override {}
  void PreApply(Mirevo::IFabric*) override {}
  void PostApply(Mirevo::IFabric*) override {}
  void RestoreApplied(Mirevo::IFabric*) override {}
  bool HasChanges() override { return !strips.empty(); }

  void Serialize(Core::CSerializationManager& m, void* userData) override {
    SerializeHelper::SerializeItem(m, strips, "Strips", userData);
    m.Serialize(offset, "Offset");
    m.Serialize(answer, "Answer");
  }
  void Unserialize(Core::CSerializationManager& m, unsigned char, void* userData) override {
    strips.clear();
    SerializeHelper::UnserializeItem(m, strips, "Strips", userData);
    m.Unserialize(offset, "Offset");
    m.Unserialize(answer, "Answer");
  }

  std::vector<std::uint16_t> strips;
  float offset = 0;
  bool answer = true;

protected:
  ~CFuzzFabricModifier() override = default;
};

inline void RegisterFuzzFabricModifier(CStartedGarmentKernel& garment) {
  Core::RegisterClass<CFuzzFabricModifier>(garment.kernel);
}

inline Mirevo::INotifyGenerator* NotifierOf(ICommon* object) {
  return static_cast<Mirevo::INotifyGenerator*>(object->GetInterface(Mirevo::INotifyGenerator::iid));
}

// What the mold pipeline tells reaches the fabric pipeline while this lives, as the application
// connects them.
class CConnectedPipelines {
public:
  CConnectedPipelines(Mirevo::IMoldPipeline& mold, Mirevo::IFabricPipeline& fabric)
      : m_mold(NotifierOf(&mold)), m_fabric(NotifierOf(&fabric)) {
    m_mold->ConnectObject(m_fabric);
  }
  ~CConnectedPipelines() { m_mold->DisconnectObject(m_fabric); }
  CConnectedPipelines(const CConnectedPipelines&) = delete;
  CConnectedPipelines& operator=(const CConnectedPipelines&) = delete;

private:
  Mirevo::INotifyGenerator* m_mold;
  Mirevo::INotifyGenerator* m_fabric;
};

// Two modifiers, the second stopping the chain, evaluated once over the seed's mold.
inline AutoPtr<Mirevo::IFabricPipeline> SeedFabricPipeline(CStartedGarmentKernel& garment, Mirevo::IMoldPipeline& mold) {
  AutoPtr<Mirevo::IFabricPipeline> pipeline = garment.Make<Mirevo::IFabricPipeline>(kFabricPipelineClass);
  if (pipeline == nullptr) return nullptr;
  pipeline->BuildFabric(mold.GetMold());
  const struct {
    std::vector<std::uint16_t> strips;
    float offset;
    bool answer;
  } states[] = {{{0, 2}, 0.5f, true}, {{1, 4, 9}, -0.25f, false}};
  for (const auto& state : states) {
    AutoPtr<CFuzzFabricModifier> modifier(new CFuzzFabricModifier);
    modifier->Release();
    modifier->strips = state.strips;
    modifier->offset = state.offset;
    modifier->answer = state.answer;
    pipeline->AddModifier(modifier);
  }
  NotifierOf(pipeline)->GetNotification("ForceEvaluate", nullptr);
  return pipeline;
}

// A loaded fabric pipeline is built over the loaded mold and applied by every road: the mold
// pipeline's full evaluation, its notifications told directly, the working fabric's edits taken
// while its first modifier is active, and that modifier ended.
inline void UseLoadedFabric(Mirevo::IFabricPipeline& fabric, Mirevo::IMoldPipeline& mold) {
  fabric.BuildFabric(mold.GetMold());
  CConnectedPipelines connected(mold, fabric);
  mold.SetAutoUpdate(false);
  mold.SetAutoUpdate(true);
  for (const char* name : {"UpdateFabricPipeline", "ForceEvaluate", "UpdateMesh"}) {
    NotifierOf(&fabric)->GetNotification(name, nullptr);
  }
  if (fabric.GetNumModifiers() > 0) {
    fabric.SetActiveModifier(fabric.GetModifier(0));
    static_cast<Mirevo::CFabricPipeline&>(fabric).GetWorkingFabric()->CommitMesh();
    fabric.EndActiveModifier(nullptr);
  }
}

}  // namespace GarmentPrograms
