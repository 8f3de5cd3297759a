#pragma once
// The edit-section modifier: the mold modifier that reshapes sections point by point. While it is
// active and one section is selected, it shows that section alone in a small edit viewport of its
// panels, where the section edition tool of the tools kernel drags the section's points (of that
// section alone, or with its neighbours following). The modifier keeps no shapes: per section it
// keeps a changed flag and one offset per point, grown by each drag (how far each point moved) and
// added to the points of the changed sections whenever its pipeline applies it. Each drag is one
// undo entry, and a reset button takes the offsets of the selected sections away again, in one
// entry. Its flags and offsets are its saved state.
//
// The pipeline side is EditSectionModifier.cpp, the panels EditSectionModifierPanel.cpp, the edit
// viewport and the tool EditSectionModifierView.cpp, the drags and the reset
// EditSectionModifierEdits.cpp, the saved form EditSectionModifierSaving.cpp.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Mirevo/IModifier.h"
#include "Mirevo/IMoldTool.h"
#include "Mirevo/IToolsFactory.h"
#include "Mirevo/IToolsKernel.h"
#include "Notifier.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "Voxadel/IGrob.h"
#include "editsection/EditSectionAction.h"
#include "editsection/EditSectionsAction.h"
#include "editsection/SectionEdits.h"
#include "modifiers/ModifierNames.h"
#include "modifiers/ModifierPanel.h"

namespace Mirevo {

class I3DCurve;
class ISection;

class CEditSectionModifier
    : public Varnoth::CObject<CObjectNamed<Varnoth::Core::CBaseNotifyListener>, CDisplayNamed<IMoldModifier>,
                              Varnoth::Voxadel::IBehaviorProcessor> {
  using Base = Varnoth::CObject<CObjectNamed<Varnoth::Core::CBaseNotifyListener>, CDisplayNamed<IMoldModifier>,
                                Varnoth::Voxadel::IBehaviorProcessor>;

public:
  using ICommon = Varnoth::ICommon;
  using IGrob = Varnoth::Voxadel::IGrob;
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using u16 = std::uint16_t;

  static constexpr ULong implID = 807221;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CEditSectionModifier";
  static constexpr const char* kPanelFile = "Dat/GUI/Grobs/Instances/Pipeline/EditSectionModifier.Grob.qxx";
  static constexpr const char* kViewportPanelFile =
      "Dat/GUI/Grobs/Instances/Viewports/EditSectionMovePanelViewport.Grob.qxx";
  static constexpr const char* kToolContainerFile = "Dat/GUI/Grobs/Instances/Tools/EditSectionToolContainer.Grob.qxx";

  CEditSectionModifier() = default;

  ICommon* GetInterface(Long id) override;
  ULong GetImplID() override { return implID; }

  // IModifier
  u16 GetOrder() override { return 400; }
  void SetEnvironment(IGrob* panelContainer, IViewport* viewport) override;
  // No section changed.
  void Create() override;
  // Leaves the panel and the edit viewport.
  void Destroy() override;
  // Builds the panels the first time; shows them and the mold, lets only sections that are on be
  // selected, lets the tools reach the edit viewport's mouse, and sets every section's tool
  // settings back to a range and a shape of 0 on the section alone.
  void Activate() override;
  void Deactivate() override;
  // The offsets of the changed sections that the target marks changed (null: the modifier's mold,
  // then redrawn). Always true.
  bool Apply(ICommon* target) override;

  // IMoldModifier
  // The offsets of every changed section, whatever the mold marks.
  bool ApplyTo(IMold* mold) override;
  // The tables sized to the mold, its points taken as the references.
  void SetMold(IMold* mold) override;
  void SetSceneNode(ISceneGraphNode* node) override { m_sceneNode = node; }
  void SetActionManager(IActionManager* manager) override { m_actionManager = manager; }
  // One selected section that is on is shown alone in the edit viewport for the tool; anything
  // else empties the viewport.
  void OnSelectionChanged() override;
  bool IsModified() override { return m_hasChanges; }

  // IBehaviorProcessor: the panel's "ButtonUp" (the reset button); its sliders are the tool's.
  void Init() override {}
  void SetGrob(IGrob* grob) override { m_panel.Replace(grob); }
  ULong GetNumMessages() override { return static_cast<ULong>(m_messages.size()); }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;
  void Shutdown() override {}

  // INotifyListener: the tool's "BeginUpdate", "Update" and "FinishUpdate" of each drag.
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;

  // ISerializable: "ModifierState", "SectionsChanged" and a "SectionVector" per changed section.
  void Serialize(Varnoth::Core::CSerializationManager& manager, void* userData) override;
  void Unserialize(Varnoth::Core::CSerializationManager& manager, unsigned char version, void* userData) override;

  // Every selected section back to its points without the offsets, in one undo entry for the
  // sections that had any; then the tool edits the first selected section.
  void ResetSelectedSections();

  // ---- What the undo actions work through ----
  SectionEdits& Edits() { return m_edits; }
  const SectionEdits& Edits() const { return m_edits; }
  // The section's offsets are applied from now on; the mold marks it changed.
  void MarkEdited(u16 section);
  // Once an action has put points back: with exactly one section selected, the tool edits the
  // section's curve (or the selected one's) again; the mold is redrawn either way.
  void ShowSectionAfterAction(u16 section);
  void ShowSelectionAfterAction();

  // ---- What the tests read ----
  bool ModifierState() const { return m_state; }
  IViewport* EditViewport() const { return m_editViewport; }
  IGrob* PanelGrob() const { return m_panel.Grob(); }
  IGrob* ViewportPanelGrob() const { return m_viewportPanel.Grob(); }
  IGrob* ToolContainerGrob() const { return m_toolContainer.Grob(); }
  ISceneGraphNode* OwnSceneNode() const { return m_ownNode; }
  int CurrentSection() const { return m_currentSection; }

protected:
  ~CEditSectionModifier() override;
  const char* ObjectName() override { return "CEditSectionModifier"; }
  const char* DisplayName() override { return "Edit Section Modifier"; }

private:
  enum EditMode { eNoEdit = -1, eSeveralSections = 1, eOneSection = 2 };
  enum ToolSlot : std::size_t { eFinishUpdate, eBeginUpdate, eUpdate, eToolSlotCount };
  // What the tool's panel was set to for a section, kept while the user works on others.
  struct ToolSettings {
    float range = 0.0f;
    float shape = 0.0f;
    bool multipleSections = false;
  };

  // ---- The panels (EditSectionModifierPanel.cpp) ----
  void BuildPanels();
  void FitEditsToMold();
  void TakeEditViewport();
  void TakeToolsFactory();
  void ConnectFactory();
  void DisconnectFactory();
  void ResetToolSettings();
  bool IsResetButton(Long sender);

  // ---- The edit viewport and the tool (EditSectionModifierView.cpp) ----
  void ShowSelectedSection();
  void EmptyEditViewport();
  void AimAt(ISection& section);
  // The tool edits `curve`, shown alone in the edit viewport, on a plane facing its camera.
  void SetToolCurve(I3DCurve* curve);
  void TakeTool();
  void ConnectToolSlots();
  void DisconnectToolSlots();
  void KeepToolSettings();
  void GiveToolSettings(u16 section);
  I3DCurve* CurveOf(u16 section);

  // ---- The drags (EditSectionModifierEdits.cpp) ----
  void OnBeginUpdate();
  void OnFinishUpdate();
  void BeginSeveralSections();
  void BeginOneSection(u16 section);
  // The sections the tool's drag moves, ascending.
  std::vector<u16> EditedSections();
  // The selected sections, ascending.
  std::vector<u16> SelectedSectionsAscending();
  // The points of the reset: false when nothing is selected.
  bool ResetSelectedPoints();
  void RecordReset(const std::vector<u16>& sections);
  void ShowFirstSelectedToTool();
  void TellMismatch(const std::string& mismatch);

  // A flag shared by every edit-section modifier: an "Update" came since the last "BeginUpdate".
  static bool s_moved;

  IViewport* m_viewport = nullptr;
  Varnoth::AutoPtr<IViewport> m_editViewport;
  Varnoth::Core::INotifier* m_editNotifier = nullptr;  // the edit viewport's own
  CModifierPanel m_viewportPanel;
  IMold* m_mold = nullptr;
  ISceneGraphNode* m_sceneNode = nullptr;
  IActionManager* m_actionManager = nullptr;
  SectionEdits m_edits;
  std::vector<ToolSettings> m_toolSettings;
  bool m_state = false;  // saved as "ModifierState": only then does applying add offsets
  bool m_hasChanges = false;
  bool m_panelsBuilt = false;
  Varnoth::AutoPtr<CEditSectionAction> m_sectionAction;    // of the last one-section drag
  Varnoth::AutoPtr<CEditSectionsAction> m_sectionsAction;  // of the last several-section drag
  int m_currentSection = -1;
  int m_updateDepth = 0;
  EditMode m_editMode = eNoEdit;
  CModifierPanel m_toolContainer;
  CModifierPanel m_panel;
  IGrob* m_panelContainer = nullptr;
  std::vector<std::string> m_messages;
  Varnoth::AutoPtr<IToolsKernel> m_toolsKernel;
  IToolsFactory* m_factory = nullptr;  // the kernel's
  IMoldTool* m_tool = nullptr;         // the kernel's; null while the modifier uses none
  bool m_factoryConnected = false;
  std::array<ULong, eToolSlotCount> m_toolSlots{};
  Varnoth::AutoPtr<ISceneGraphNode> m_ownNode;
  std::string m_toldMismatch;  // the last mismatch logged, so that each evaluation does not log it again
};

}  // namespace Mirevo
