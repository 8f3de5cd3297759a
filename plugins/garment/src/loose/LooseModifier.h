#pragma once
// The loose modifier: the mold modifier that moves the points of chosen sections toward loose
// templates, each point to its base position plus, over the templates that take part, its weight
// times the template's displacement. The weights are written by the loose tools of the tools kernel:
// the modifier owns the four slots the loose tools factory listens to, hands every slider change of
// its panel to the active tool for the selected sections, and loosens them again with the weights
// the tool wrote into the current template. Its templates come from its templates panel.
//
// Two forms of its state: the live one (section flags, the templates taking part, the templates'
// weight tables) and the saved one (per saved section, the weights of each template by key), which
// evaluation uses while it is held; the first slider drag drops it.
//
// The pipeline side is LooseModifier.cpp, the panel and its controls LooseModifierPanel.cpp, the
// panel's buttons LooseModifierCommands.cpp, the saved form LooseModifierSaving.cpp.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "Mirevo/ILooseModifier.h"
#include "Mirevo/IToolsFactory.h"
#include "Mirevo/IToolsKernel.h"
#include "Mirevo/ITool.h"
#include "Notifier.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "Voxadel/IGrob.h"
#include "loose/LooseSavedWeights.h"
#include "loose/LooseSliderAction.h"
#include "loosetemplates/LooseTemplatesPanel.h"
#include "modifiers/ModifierNames.h"
#include "modifiers/ModifierPanel.h"

namespace Mirevo {

class CLooseGroupAction;

class CLooseModifier
    : public Varnoth::CObject<CObjectNamed<Varnoth::Core::CBaseNotifier>, CDisplayNamed<ILooseModifier>>,
      public Varnoth::Voxadel::IBehaviorProcessor {
  using Base = Varnoth::CObject<CObjectNamed<Varnoth::Core::CBaseNotifier>, CDisplayNamed<ILooseModifier>>;

public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using u16 = std::uint16_t;
  using IGrob = Varnoth::Voxadel::IGrob;

  static constexpr ULong implID = 703980;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CLooseModifier";

  CLooseModifier() = default;

  // One object behind every view.
  Long Release() override { return Base::Release(); }
  void AddReference() override { Base::AddReference(); }
  ULong GetImplID() override { return implID; }
  Varnoth::ICommon* GetInterface(Long id) override;

  // IModifier
  std::uint16_t GetOrder() override { return 100; }
  void SetEnvironment(IGrob* panelContainer, IViewport* viewport) override;
  void Create() override;
  void Destroy() override;
  void Activate() override;
  void Deactivate() override;
  bool Apply(Varnoth::ICommon* target) override;

  // IMoldModifier
  bool ApplyTo(IMold* mold) override;
  void SetMold(IMold* mold) override;
  void SetSceneNode(ISceneGraphNode* node) override { m_sceneNode = node; }
  void SetActionManager(IActionManager* manager) override { m_actionManager = manager; }
  void OnSelectionChanged() override;
  bool IsModified() override { return m_modified; }

  // ILooseModifier
  void LoosenSelected(float amount) override;

  // IBehaviorProcessor: the panel's messages.
  void Init() override;
  void SetGrob(IGrob* grob) override { m_panel.Replace(grob); }
  ULong GetNumMessages() override;
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;
  void Shutdown() override {}

  // INotifyListener: the active tool's "FinishUpdate" and the panel's selection groups.
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;

  // ISerializable
  void PreSerialize() override;
  void Serialize(Varnoth::Core::CSerializationManager& manager, void* userData) override;
  void Unserialize(Varnoth::Core::CSerializationManager& manager, unsigned char version, void* userData) override;

  // ---- What the panel, the undo actions and the views use ----
  // Makes tool `index` (in the factory's order) the active one, as its button does; a tool without
  // the slot "FinishUpdate" is a data error.
  void ChooseTool(ULong index);
  // The slider and its text show `value`; the slider's own echo is not acted on.
  void WriteSlider(float value);
  // The section loosened from now on and marked changed on the mold.
  void MarkSectionChanged(u16 section);
  // Loosened again and the mold redrawn and announced.
  void ApplyAndRedraw();
  // Null until the modifier first needed its templates.
  CLooseTemplatesPanel* GetTemplatesPanel() const { return m_templatesPanel; }
  IGrob* GetPanelGrob() const { return m_panel.Grob(); }
  Long GetActiveTool() const { return m_activeTool; }
  float GetGroupScale() const { return m_groupScale; }
  float GetLastAmount() const { return m_lastAmount; }
  bool IsActive() const { return m_active; }
  const LooseSavedWeights& GetSavedWeights() const { return m_saved; }

protected:
  ~CLooseModifier() override;
  const char* DisplayName() override { return "Loose Section Modifier"; }
  const char* ObjectName() override { return "CLooseModifier"; }

private:
  enum Message : ULong { eButtonUp, eStartMoveMsg, eSliderMove, eEndMoveMsg, eSelectionChanged, eChecked,
                         eUnchecked, eMessageCount };
  // The panel's direct sub-grobs the modifier works with, found by "sName".
  enum Control : std::size_t { eSaveButton, eResetButton, eLooseButton, eResetAllButton, eSymmetryButton,
                               eSignButton, eSlider, eSliderText, eToolsPanel, eMoldPanel, eGroupScalePanel,
                               eControlCount };
  enum ToolSlot : std::size_t { eInitSelection, eMakeSectionLoosen, eMakeSelectedSectionsLoosen, eReset,
                                eToolSlotCount };

  // ---- Loosening (LooseModifier.cpp) ----
  // The listed templates whose flag is set, in listed order.
  std::vector<LooseTemplate*> TemplatesTakingPart() const;
  bool TakesPart(const LooseTemplate& loose) const;
  void SetTakesPart(const LooseTemplate& loose);
  // The saved sections loosened on `mold` with the templates their saved keys find.
  void LoosenSavedSections(IMold& mold);
  // The flagged sections the mold marks changed loosened with the templates taking part.
  void LoosenLiveSections(IMold& mold);
  // The saved weights copied into the templates their keys find, those templates taking part.
  void CopySavedWeightsToTemplates();
  // The selected sections the current template has data for; none without one.
  const std::vector<u16>& SelectedWithData() const;
  u16 SelectedCount() const { return static_cast<u16>(SelectedWithData().size()); }
  // A loose-tools record for the selection sent on the slot.
  void TellTools(ToolSlot slot, float amount);
  // The templates panel made for the kept mold; `resetWeights` zeroes every template's weights first.
  void CreateTemplatesPanel(bool resetWeights);
  bool HasSection(IMold& mold, u16 section) const;

  // ---- The panel (LooseModifierPanel.cpp) ----
  void SetUpPanel();
  void TakeTools();
  // The tools factory let go of this modifier's slots, when it still listens to them: a factory
  // that went first has left them already.
  void DisconnectTools();
  void CreateToolSlots();
  void BindControls();
  void MakeToolButtons();
  void PlaceToolPanels();
  void ListenToSelectionGroups();
  void RunMessage(ULong index, Long parameter);
  void OnStartMove();
  void OnSliderMove();
  void OnEndMove();
  // The selection group that sent "geSelectionChanged", acted on.
  void OnGroupSelectionChanged(Varnoth::Core::INotifier* group);
  void OnFinishUpdate(const Varnoth::Core::CNotificationInfo& info);
  // Stops listening to the active tool's "FinishUpdate".
  void LeaveActiveTool();
  void CheckFirstItem(Control group, ULong index);
  void SetDisabled(Control control, bool disabled);
  float SliderValue() const;
  void ShowAmountText(float value);
  IGrob* ControlGrob(Control which) const { return m_controls[which]; }

  // ---- The buttons (LooseModifierCommands.cpp) ----
  void OnButtonUp(IGrob* sender);
  // A whole slider change to `value`: start, the slider written as the user would, end.
  void ChangeSliderTo(float value);
  // One undo entry for a command over the selected sections: `change` edits the weights of a
  // section (or of its mirror) in the templates taking part and records what it changed. The
  // sections are loosened again when it recorded something; false when it recorded nothing.
  using GroupChange = std::function<void(u16 section, const std::vector<LooseTemplate*>& templates,
                                         CLooseGroupAction& action)>;
  bool RunGroupCommand(const GroupChange& change);
  void ResetAllSelected();
  void CopyToMirrors();
  void SaveAsTemplate();

  // ---- The saved form (LooseModifierSaving.cpp) ----
  void BuildSavedForm();
  // One log line for saved sections the mold does not have.
  static void LogSkippedSections(std::size_t skipped, ULong sectionCount);

  IViewport* m_viewport = nullptr;
  IMold* m_mold = nullptr;
  ISceneGraphNode* m_sceneNode = nullptr;
  IActionManager* m_actionManager = nullptr;
  u16 m_sectionCount = 0;
  bool m_active = false;    // saved as "ModifierState": only then does evaluation loosen
  bool m_modified = false;  // a slider drag was made
  bool m_panelCreated = false;
  std::vector<bool> m_sectionFlags;
  Varnoth::AutoPtr<CLooseSliderAction> m_currentAction;  // of the drag under way
  LooseSavedWeights m_saved;
  bool m_busy = false;  // the modifier writes the slider: its echo is not the user's
  float m_lastAmount = 0.0f;
  float m_groupScale = 1.0f;
  bool m_invert = false;
  bool m_report = false;
  Varnoth::AutoPtr<CLooseTemplatesPanel> m_templatesPanel;
  // The templates taking part, by the hash of their keys: it holds whatever the panel relists.
  std::unordered_set<ULong> m_takingPart;
  Varnoth::AutoPtr<IToolsKernel> m_toolsKernel;
  IToolsFactory* m_toolsFactory = nullptr;
  Varnoth::Core::INotifyListener* m_factoryListener = nullptr;  // the factory, as it listens to the slots
  std::vector<ITool*> m_tools;
  std::vector<std::string> m_toolNames;
  std::map<ULong, ULong> m_toolOfButton;
  Long m_activeTool = -1;
  std::array<ULong, eToolSlotCount> m_toolSlots{};
  CModifierPanel m_panel;
  IGrob* m_panelContainer = nullptr;
  std::array<Varnoth::AutoPtr<IGrob>, eControlCount> m_controls;
};

}  // namespace Mirevo
