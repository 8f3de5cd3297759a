/*
 * Chooses one of five looks from three flags and shows it in one of two ways: by linking the
 * grob's shown representation to the property of that look or, without such a handle, by writing
 * the look's name into "sRepresentationActive". The owner calls Init first, Changed whenever a
 * flag may have moved, and Show at each paint, which returns at once if nothing changed.
 */
#include "Wexel/ButtonLook.h"

#include "Voxadel/IGrob.h"

namespace Varnoth::Wexel {

// Disabled outranks the other two: (true, true, true) gives eDisabled, (false, true, true)
// eDownOver and (false, false, true) eDown.
ButtonLook ChooseButtonLook(bool disabled, bool over, bool down) {
  if (disabled) return ButtonLook::eDisabled;
  if (over) return down ? ButtonLook::eDownOver : ButtonLook::eNormalOver;
  return down ? ButtonLook::eDown : ButtonLook::eNormal;
}

const char* ActiveRepresentationName(ButtonLook look) {
  switch (look) {
    case ButtonLook::eDisabled:
      return "RepresentationDisabled";
    case ButtonLook::eDownOver:
      return "RepresentationDownOver";
    case ButtonLook::eNormalOver:
      return "RepresentationNormalOver";
    case ButtonLook::eDown:
      return "RepresentationDown";
    case ButtonLook::eNormal:
      break;
  }
  return "RepresentationNormal";
}

void CButtonLook::SetPressedRepresentations(ULong downOver, ULong down) {
  m_downOver = downOver;
  m_down = down;
}

// A property already gone (the grob being taken apart) is not removed twice.
void CButtonLook::RemovePressedRepresentations(Voxadel::IGrob* grob) {
  // Walks over pointers to the members, so that the handles themselves are zeroed.
  for (ULong* handle : {&m_downOver, &m_down}) {
    if (*handle != 0 && grob->GetPropertyName(*handle) != nullptr) grob->RemoveProperty(*handle);
    *handle = 0;
  }
}

void CButtonLook::Init(Voxadel::IGrob* grob, const BaseRepresentations& representations) {
  m_base = representations;
  m_activeRepresentation = grob->GetPropertyHandle("sRepresentationActive");
  // Makes the first paint show a look, though no state has changed yet.
  m_changed = true;
}

void CButtonLook::Show(Voxadel::IGrob* grob, bool disabled, bool over, bool down) {
  if (!m_changed) return;
  const ButtonLook look = ChooseButtonLook(disabled, over, down);
  if (m_base.shown != 0) {
    const ULong representation = RepresentationOf(look);
    // A look without a property of its own leaves the previous link standing.
    if (representation != 0) grob->CreatePropertyLink(m_base.shown, representation);
  } else if (m_activeRepresentation != 0) {
    grob->SetProperty(m_activeRepresentation, ActiveRepresentationName(look));
  }
  m_changed = false;
}

ULong CButtonLook::RepresentationOf(ButtonLook look) const {
  switch (look) {
    case ButtonLook::eDisabled:
      return m_base.disabled;
    case ButtonLook::eDownOver:
      return m_downOver;
    case ButtonLook::eNormalOver:
      return m_base.normalOver;
    case ButtonLook::eDown:
      return m_down;
    case ButtonLook::eNormal:
      break;
  }
  return m_base.normal;
}

}  // namespace Varnoth::Wexel
