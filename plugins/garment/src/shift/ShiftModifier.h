#pragma once
// The shift modifier: the mold modifier that moves whole sections along their plane normals, 20
// units per unit of amount, each section's amount within [-1, 1]. While active it shows its panel,
// where the user drags a slider for the selected sections (the amount's change is twice the
// slider's) or resets them to 0, and edits the working mold directly, recording an undo action per
// drag or reset; when its pipeline evaluates, it moves the changed sections of the mold it is given
// by their amounts again. It is saved with the pipeline as its state, its section count and the
// moved sections with their amounts.
//
// The pipeline side is ShiftModifier.cpp, the panel and the view ShiftModifierPanel.cpp, the saved
// form ShiftModifierSaving.cpp.
#include <cstdint>

#include "Mirevo/IShiftModifier.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "Voxadel/IGrob.h"
#include "SerializationManager.h"
#include "modifiers/ModifierNames.h"
#include "modifiers/ModifierPanel.h"
#include "shift/ShiftAmounts.h"
#include "shift/ShiftSectionsAction.h"

namespace Mirevo {

class CShiftModifier
    : public Varnoth::CObject<CObjectNamed<Varnoth::Core::CBaseSerializable>, CDisplayNamed<IShiftModifier>>,
      public Varnoth::Voxadel::IBehaviorProcessor {
  using Base = Varnoth::CObject<CObjectNamed<Varnoth::Core::CBaseSerializable>, CDisplayNamed<IShiftModifier>>;

public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using u16 = std::uint16_t;
  using IGrob = Varnoth::Voxadel::IGrob;

  static constexpr ULong implID = 160676;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CShiftModifier";
  // Mold units a section moves per unit of amount.
  static constexpr float kUnitsPerAmount = 20.0f;

  CShiftModifier() = default;

  // One object behind every view, the behaviour processor's too; that one is not answered by id:
  // the panel's event processor is handed it directly.
  Long Release() override { return Base::Release(); }
  void AddReference() override { Base::AddReference(); }
  ULong GetImplID() override { return implID; }
  Varnoth::ICommon* GetInterface(Long id) override;

  // IModifier
  std::uint16_t GetOrder() override { return 200; }
  void SetEnvironment(IGrob* panelContainer, IViewport* viewport) override;
  void Create() override;
  void Destroy() override;
  void Activate() override;
  void Deactivate() override;
  bool Apply(Varnoth::ICommon* target) override;

  // IMoldModifier
  bool ApplyTo(IMold* mold) override;
  void SetMold(IMold* mold) override { m_mold = mold; }
  void SetSceneNode(ISceneGraphNode* node) override { m_sceneNode = node; }
  void SetActionManager(IActionManager* manager) override { m_actionManager = manager; }
  void OnSelectionChanged() override;
  bool IsModified() override { return m_modified; }

  // IShiftModifier
  void ShiftSelected(float step) override;

  // IBehaviorProcessor: the panel's messages.
  void Init() override;
  void SetGrob(IGrob* grob) override { m_panel.Replace(grob); }
  ULong GetNumMessages() override;
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;
  void Shutdown() override {}

  // ISerializable
  void PreSerialize() override;
  void Serialize(Varnoth::Core::CSerializationManager& manager, void* userData) override;
  void Unserialize(Varnoth::Core::CSerializationManager& manager, unsigned char version, void* userData) override;
  void PostUnserialize() override;

  // Adds the step to the section's amount and moves the section's points by it; a step that would
  // take the amount out of [-1, 1] changes nothing. The undo actions replay edits through it.
  void ShiftSection(u16 section, float step);

protected:
  ~CShiftModifier() override = default;
  const char* DisplayName() override { return "Move Section Through Normal Modifier"; }
  const char* ObjectName() override { return "CShiftModifier"; }

private:
  enum Message : ULong { eButtonUp, eStartMoveMsg, eSliderMove, eEndMoveMsg, eMessageCount };

  // The panel loaded once and this modifier attached to its base event processor.
  void CreatePanel();
  // Attaches `processor` to the panel's base event processor (null detaches), when both are there.
  void RunMessage(ULong index, Long parameter);
  void OnStartMove();
  void OnSliderMove();
  void OnEndMove();
  void OnResetButton(Long sender);
  // The amount on the text and the slider, under the display guard.
  void ShowAmount(float amount);
  // Every section the saved form names moved by its saved amount on `mold`; only those the
  // modifier moves and the mold marks changed, when `onlyChanged`.
  void MoveSavedSections(IMold& mold, bool onlyChanged);
  // The per-section state sized to the mold's count, when it was saved for another one.
  void FitToMold(IMold& mold);
  // One log line for saved entries the mold cannot take.
  static void LogSkippedEntries(ULong skipped, ULong sectionCount);
  // The section's points moved by `amount` units of amount along its normal.
  static void MoveSection(IMold& mold, u16 section, float amount);

  IViewport* m_viewport = nullptr;
  IMold* m_mold = nullptr;
  ISceneGraphNode* m_sceneNode = nullptr;
  IActionManager* m_actionManager = nullptr;
  ULong m_sectionCount = 0;
  bool m_state = false;     // used once: only then are the amounts applied and saved
  bool m_modified = false;  // a slider step was taken
  bool m_panelCreated = false;
  ShiftAmounts m_amounts;
  Varnoth::AutoPtr<CShiftSectionsAction> m_currentAction;  // of the last drag
  CModifierPanel m_panel;
  IGrob* m_panelContainer = nullptr;
  Varnoth::AutoPtr<IGrob> m_resetButton;
  Varnoth::AutoPtr<IGrob> m_sliderText;
  Varnoth::AutoPtr<IGrob> m_slider;
  float m_lastSliderValue = 0.5f;
  bool m_displayGuard = false;  // the modifier writes the slider: its echo is not the user's
};

}  // namespace Mirevo
