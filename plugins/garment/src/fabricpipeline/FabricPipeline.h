#pragma once
// The fabric pipeline: two fabrics over one mold, the evaluated fabric over the mold's own strips
// (applying the modifiers to it changes the mold's strips) and the working fabric over copies of
// them, which its scene node shows and the active modifier edits. The fabric modifiers are applied
// in list order; what the mold pipeline and the working fabric announce re-applies them
// (FabricPipelineEvaluation.cpp). It saves its list of modifiers, which the next BuildFabric wires
// and applies (FabricPipelineSaving.cpp).
#include <cstddef>
#include <vector>

#include "Mirevo/IFabric.h"
#include "Mirevo/IFabricPipeline.h"
#include "Mirevo/IModifier.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IStrip.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "SerializationManager.h"
#include "Voxadel/IGrob.h"

namespace Mirevo {

class IActionManager;

class CFabricPipeline
    : public Varnoth::CObject<Varnoth::Core::CBaseSerializable, IFabricPipeline, INotifyGenerator> {
public:
  using ULong = Varnoth::ULong;

  static constexpr ULong implID = 881989;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CFabricPipeline";

  // Makes the scene node that shows the working fabric; the fabrics wait for BuildFabric.
  CFabricPipeline();
  const char* GetName() override { return "CFabricPipeline"; }
  ULong GetImplID() override { return implID; }

  // IFabricPipeline
  void BuildFabric(IMold* mold) override;
  IFabric* GetFabric() override { return m_evalFabric; }
  void SetEnvironment(Varnoth::Voxadel::IGrob* panelContainer, IViewport* viewport) override;
  void SetActiveModifier(IFabricModifier* modifier) override;
  void EndActiveModifier(Varnoth::ICommon* unused) override;
  ULong GetNumModifiers() override { return static_cast<ULong>(m_modifiers.size()); }
  IFabricModifier* GetModifier(std::uint16_t index) override { return m_modifiers[index]; }
  void AddModifier(IFabricModifier* modifier) override;
  void SetAutoUpdate(bool on) override;
  void DeactivateCurrent() override;
  bool HasChanges() override;

  // INotifyGenerator: the pipeline only listens (to the mold pipeline and the working fabric).
  void ConnectObject(INotifyGenerator*) override {}
  void DisconnectObject(INotifyGenerator*) override {}
  void SendNotification(const char*, CNotificationParameters*) override {}
  void GetNotification(const char* name, CNotificationParameters* params) override;

  // ISerializable
  void Serialize(Varnoth::Core::CSerializationManager& manager, void* userData) override;
  void Unserialize(Varnoth::Core::CSerializationManager& manager, unsigned char version, void* userData) override;

  // The fabric the scene node shows and the modifiers edit; null until BuildFabric.
  IFabric* GetWorkingFabric() { return m_workFabric; }
  ISceneGraphNode* GetSceneNode() { return m_sceneNode; }
  // -1 while no modifier is active.
  int ActiveIndex() const { return m_active; }
  // Whether the pipeline listens to the working fabric.
  bool IsConnected() const { return m_connected; }
  // Whether a loaded list waits for the next BuildFabric.
  bool IsRestorePending() const { return m_restorePending; }

protected:
  ~CFabricPipeline() override;

private:
  using ModifierList = std::vector<Varnoth::AutoPtr<IFabricModifier>>;

  // ---- Evaluation (FabricPipelineEvaluation.cpp) ----
  // "UpdateMesh" of the working fabric: its strips written into the mold's, then the modifiers from
  // the active one on applied to the evaluated fabric.
  void TakeWorkingEdits();
  // "UpdateFabricPipeline": the mold's strips changed; every modifier applied again.
  void ReapplyAfterMold();
  // "ForceEvaluate": every modifier applied with its snapshots around it.
  void EvaluateAll();
  // Apply of the modifiers from `start` on, to `fabric`; false when one of them stopped the chain.
  bool ApplyFrom(std::size_t start, IFabric& fabric);
  // PreApply, Apply and PostApply of the modifiers from `start` on, until one stops the chain.
  void EvaluateFrom(std::size_t start, IFabric& fabric);
  // A loaded list: wired to the new fabrics and every modifier applied, whatever it answers.
  void RestoreLoadedModifiers();

  // ---- The object (FabricPipeline.cpp) ----
  bool HasActive() const { return m_active >= 0 && static_cast<std::size_t>(m_active) < m_modifiers.size(); }
  // The index of the first listed modifier that is the same object; the count when none is.
  std::size_t IndexOfModifier(IFabricModifier* modifier);
  // What a modifier needs of the pipeline: the working fabric, the scene node, the history.
  void Wire(IFabricModifier& modifier, IActionManager* manager);
  // The fabric's copy of the mold's strips; a new working fabric over them.
  void CopyStrips();
  void ConnectToWorkingFabric();
  void DisconnectFromWorkingFabric();
  // The working fabric may outlive the pipeline (the viewport holds the node that shows it): it is
  // neither to tell the pipeline nor to reach the strip copies once they are let go.
  void LetGoOfWorkingFabric();
  // The list read replaces the held one; the replaced modifiers that were ever shown are destroyed.
  void ReplaceModifiers(ModifierList&& read);

  ModifierList m_modifiers;
  // Per listed modifier: whether it was ever activated, which creates a fabric modifier's panel.
  std::vector<bool> m_activated;
  Varnoth::AutoPtr<IFabric> m_evalFabric;
  Varnoth::AutoPtr<IFabric> m_workFabric;
  Varnoth::AutoPtr<ISceneGraphNode> m_sceneNode;
  std::vector<Varnoth::AutoPtr<IStrip>> m_stripCopies;
  bool m_restorePending = false;
  Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> m_panelContainer;
  Varnoth::AutoPtr<IViewport> m_viewport;
  int m_active = -1;
  bool m_autoUpdate = true;
  bool m_connected = false;
};

}  // namespace Mirevo
