#pragma once
// The look of a button. A button shows one of five looks, chosen from whether it is disabled,
// whether the mouse is over it and whether it is down (pressed, or checked): a disabled button
// looks disabled whatever else holds. A grob drawing through "soRepresentation" shows the look by
// linking that property to one of its "Representations." objects; any other grob names the look
// in "sRepresentationActive".
#include "VarnothTypes.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Varnoth::Wexel {

enum class ButtonLook { eDisabled, eDownOver, eNormalOver, eDown, eNormal };

ButtonLook ChooseButtonLook(bool disabled, bool over, bool down);
// As "sRepresentationActive" names it.
const char* ActiveRepresentationName(ButtonLook look);

// Where one button shows its look, and whether the look is still to be chosen again. The button
// marks every change of its state; its paint shows the look once per change.
class CButtonLook {
public:
  static constexpr const char* kDownOverRepresentation = "Representations.soSelectedPressedRepresentation";
  static constexpr const char* kDownRepresentation = "Representations.soDefaultPressedRepresentation";

  // The base behaviour's representations: "soRepresentation" and its normal, over and disabled
  // objects (all 0 for a grob without "soRepresentation").
  struct BaseRepresentations {
    ULong shown = 0;
    ULong normal = 0;
    ULong normalOver = 0;
    ULong disabled = 0;
  };

  // The two pressed objects, added beside the base's three.
  void SetPressedRepresentations(ULong downOver, ULong down);
  // Those of them the grob still has.
  void RemovePressedRepresentations(Voxadel::IGrob* grob);
  // Takes the places of the look, once the base has taken its own; the look is shown at the next paint.
  void Init(Voxadel::IGrob* grob, const BaseRepresentations& representations);

  void Changed() { m_changed = true; }
  // The look of this state, when the state changed since the look was last shown.
  void Show(Voxadel::IGrob* grob, bool disabled, bool over, bool down);

private:
  ULong RepresentationOf(ButtonLook look) const;

  BaseRepresentations m_base;
  ULong m_downOver = 0;
  ULong m_down = 0;
  ULong m_activeRepresentation = 0;  // "sRepresentationActive", 0 when the grob has none
  bool m_changed = false;
};

}  // namespace Varnoth::Wexel
