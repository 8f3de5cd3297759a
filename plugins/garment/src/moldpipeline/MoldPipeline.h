#pragma once
// The mold pipeline: the working mold (loaded, shown through the pipeline's scene node, edited by
// the active modifier), an evaluated copy of it that shares its strips, and the list of mold
// modifiers evaluated on that copy in list order. One shape of the sections is kept per place in
// the chain (MoldSnapshots.h), so an evaluation starts at the active modifier, and while the user
// works only the changed sections are evaluated (MoldPipelineEvaluation.cpp). After each
// evaluation the connected objects (the fabric pipeline) hear "UpdateFabricPipeline" or
// "ForceEvaluate". It saves its mold path and its modifiers (MoldPipelineSaving.cpp).
#include <cstddef>
#include <string>
#include <vector>

#include "Mirevo/BaseSensitive.h"
#include "Mirevo/IModifier.h"
#include "Mirevo/IMold.h"
#include "Mirevo/IMoldPipeline.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewport.h"
#include "Voxadel/IGrob.h"
#include "moldpipeline/MoldSnapshots.h"

namespace Mirevo {

class IActionManager;

class CMoldPipeline : public Varnoth::CObject<CBaseSensitive, IMoldPipeline> {
public:
  using ULong = Varnoth::ULong;

  static constexpr ULong implID = 74494;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CMoldPipeline";

  // Makes both molds and the scene node that shows the working mold.
  CMoldPipeline();
  const char* GetName() override { return "CMoldPipeline"; }
  ULong GetImplID() override { return implID; }

  // IMoldPipeline
  bool SetMold(const char* path) override;
  IMold* GetMold() override { return m_workingMold; }
  void SetEnvironment(Varnoth::Voxadel::IGrob* panelContainer, IViewport* viewport) override;
  void SetActiveModifier(IModifier* modifier) override;
  void CommitActiveModifier() override;
  ULong GetNumModifiers() override { return static_cast<ULong>(m_modifiers.size()); }
  IMoldModifier* GetModifier(std::uint16_t index) override { return m_modifiers[index]; }
  void AddModifier(IMoldModifier* modifier) override;
  void SetAutoUpdate(bool on) override;
  void DeactivateCurrent() override;
  void SaveLooseTemplate(const char* name) override;
  bool IsModified() override;

  // INotifyGenerator: what the working mold tells (its mesh rebuilt, its selection changed).
  void GetNotification(const char* name, CNotificationParameters* params) override;

  // ISerializable
  unsigned char GetVersion() override { return 1; }
  void PreSerialize() override {}
  void Serialize(Varnoth::Core::CSerializationManager& manager, void* userData) override;
  void PostSerialize() override {}
  void PreUnserialize() override {}
  void Unserialize(Varnoth::Core::CSerializationManager& manager, unsigned char version, void* userData) override;
  void PostUnserialize() override;

  // The evaluated mold, whose strips both molds share.
  IMold* GetEvaluatedMold() { return m_evaluatedMold; }
  // The shapes of the sections, one per place in the chain.
  const CMoldSnapshots& Snapshots() const { return m_snapshots; }
  // -1 while no modifier is active.
  int ActiveIndex() const { return m_active; }

protected:
  ~CMoldPipeline() override;

private:
  // ---- Evaluation (MoldPipelineEvaluation.cpp) ----
  // From the active modifier on, over the sections the working mold marks changed; nothing when
  // it marks none. Then the strips are rebuilt and "UpdateFabricPipeline" is sent.
  void EvaluateChanged();
  // Every section from the active modifier on, or the last shape when none is active; then the
  // strips are rebuilt and "ForceEvaluate" is sent.
  void EvaluateAll();
  // Restores shape `start` into the mold and applies the modifiers from `start` on; false when one
  // of them stopped the chain.
  bool ApplyModifiers(bool changedOnly, std::size_t start, IMold& mold);
  // Applies the modifiers after the active one to the working mold, keeping the shape after each.
  void ApplyLaterModifiers();

  // ---- The object ----
  bool HasActive() const { return m_active >= 0 && static_cast<std::size_t>(m_active) < m_modifiers.size(); }
  // The first listed modifier that is the same object, or -1.
  int IndexOfModifier(IModifier* modifier);
  // The new mold's shape at every place of the chain.
  void TakeEverySnapshot();
  // What a modifier needs of the pipeline before it works: its mold, the scene node, the history.
  void Wire(IMoldModifier& modifier, IActionManager* manager);
  // Whether the working mold marks any section changed.
  bool AnySectionChanged();
  INotifyGenerator* WorkingMoldNotifier();

  std::vector<Varnoth::AutoPtr<IMoldModifier>> m_modifiers;
  CMoldSnapshots m_snapshots;
  Varnoth::AutoPtr<ISceneGraphNode> m_sceneNode;
  Varnoth::AutoPtr<IMold> m_workingMold;
  Varnoth::AutoPtr<IMold> m_evaluatedMold;
  Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> m_panelContainer;
  Varnoth::AutoPtr<IViewport> m_viewport;
  int m_active = -1;
  bool m_autoUpdate = true;
  std::string m_moldPath;
};

}  // namespace Mirevo
