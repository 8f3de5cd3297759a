#pragma once
// The delete-section mold modifier: the user switches selected sections of the mold off
// ("delete") and on ("restore"), or every section on ("reset"), from a panel of three buttons. A
// switched-off section keeps its points; the modifier keeps one flag per section, writes the flags
// into the sections whenever the pipeline applies it, and saves them with the garment. Each panel
// edit is one entry of the application's undo history.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Mirevo/IActionManager.h"
#include "Mirevo/IDeleteSectionModifier.h"
#include "SerializationManager.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "modifiers/ModifierPanel.h"
#include "modifiers/ModifierNames.h"

namespace Mirevo {

class CSectionsAction;

class CDeleteSectionModifier
    : public Varnoth::CObject<CObjectNamed<Varnoth::Core::CBaseSerializable>, CDisplayNamed<IDeleteSectionModifier>,
                              Varnoth::Voxadel::IBehaviorProcessor> {
public:
  using ICommon = Varnoth::ICommon;
  using IGrob = Varnoth::Voxadel::IGrob;
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using u16 = std::uint16_t;

  static constexpr ULong implID = 880433;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CDeleteSectionModifier";
  static constexpr const char* kPanelFile = "Dat/GUI/Grobs/Instances/Pipeline/DeleteSectionModifier.Grob.qxx";
  static constexpr const char* kPanelInstance = "delSectionPanel";

  ICommon* GetInterface(Long id) override;
  ULong GetImplID() override { return implID; }

  // IModifier
  u16 GetOrder() override { return 300; }
  void SetEnvironment(IGrob* panelContainer, IViewport* viewport) override;
  // One flag per section of the mold, every one on.
  void Create() override;
  void Destroy() override;
  // Builds the panel the first time; shows it, hangs the scene node under the viewport's
  // navigation node, and lets switched-off sections be picked for a restore.
  void Activate() override;
  void Deactivate() override;
  // The flags into the sections of the target (null: the modifier's mold, then marked dirty).
  bool Apply(ICommon* target) override;

  // IMoldModifier
  bool ApplyTo(IMold* mold) override;
  void SetMold(IMold* mold) override { m_mold = mold; }
  void SetSceneNode(ISceneGraphNode* node) override { m_sceneNode = node; }
  void SetActionManager(IActionManager* manager) override { m_actionManager = manager; }
  void OnSelectionChanged() override {}
  bool IsModified() override { return m_hasChanges; }

  // IDeleteSectionModifier: nothing at all without a selection.
  void DeleteSelectedSections() override;
  void RestoreSelectedSections() override;
  // Every section on, in one undo entry, whatever is selected.
  void ResetSections();

  // IBehaviorProcessor: the panel's "ButtonUp", told apart by the sender's "sName".
  void Init() override {}
  void SetGrob(IGrob* grob) override { m_panel.Replace(grob); }
  ULong GetNumMessages() override { return static_cast<ULong>(m_messages.size()); }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;
  void Shutdown() override {}

  // ISerializable: "ModifierState", and "SectionsState" while the state is on.
  void Serialize(Varnoth::Core::CSerializationManager& manager, void* userData) override;
  void Unserialize(Varnoth::Core::CSerializationManager& manager, unsigned char version, void* userData) override;

  // What the undo actions work through.
  IMold* Mold() const { return m_mold; }
  void SwitchSection(u16 index, bool on);
  const std::vector<bool>& SectionFlags() const { return m_sectionFlags; }
  bool ModifierState() const { return m_modifierState; }

protected:
  const char* ObjectName() override { return "CDeleteSectionModifier"; }
  const char* DisplayName() override { return "Delete Section Modifier"; }
  ~CDeleteSectionModifier() override = default;

private:
  std::vector<u16> SelectedSections();
  std::vector<u16> EverySection();
  void MarkEverySectionChanged();
  // Switches the sections, records them in the action, hands it to the history and marks the mold.
  void SwitchAndRecord(CSectionsAction* action, const std::vector<u16>& sections, bool on);
  // The sections the flags do not reach yet (no flags were made or loaded, or they were saved with
  // a smaller mold) get the flag Create gives, on, before an edit records theirs.
  void CoverMoldSections();
  void WriteFlags(IMold& target);
  void TellCountMismatch(ULong moldSections);
  void BuildPanel();
  void PressButton(const std::string& name);

  IViewport* m_viewport = nullptr;
  IMold* m_mold = nullptr;
  ISceneGraphNode* m_sceneNode = nullptr;
  IActionManager* m_actionManager = nullptr;
  std::vector<bool> m_sectionFlags;  // true: the section is on
  bool m_modifierState = false;      // off: applying leaves the sections alone
  bool m_hasChanges = false;
  bool m_panelBuilt = false;
  CModifierPanel m_panel;
  IGrob* m_panelContainer = nullptr;
  std::vector<std::string> m_messages;
  // The flag and section counts of the last mismatch logged, so that each evaluation does not log it again.
  std::optional<std::pair<std::size_t, ULong>> m_toldMismatch;
};

}  // namespace Mirevo
