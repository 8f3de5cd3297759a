// The widget base's look: a grob drawn by "soRepresentation" shows one of its "Representations."
// objects through an object link; any other grob names its active "ControlForms." look in
// "sRepresentationActive". The look is chosen again on the "PaintMsg" after a change, and the
// paint goes on to the sub-grobs.
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/PropertyTypes.h"
#include "Wexel/EventProcessor.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kRepresentationClass = "Wexel::CGUIRenderObject";
constexpr ULong kRepresentationLength = 256;

}  // namespace

void CEventProcessor::AddRepresentationProperties() {
  if (m_grob->ExistProperty("soRepresentation", nullptr)) {
    m_defaultRepr = AddRepresentationProperty("Representations.soDefaultRepresentation");
    m_selectedRepr = AddRepresentationProperty("Representations.soSelectedRepresentation");
    m_disabledRepr = AddRepresentationProperty("Representations.soDisabledRepresentation");
    m_needsRepaint = true;
  } else {
    m_defaultRepr = m_selectedRepr = m_disabledRepr = 0;
  }
}

ULong CEventProcessor::AddRepresentationProperty(const char* name) {
  return m_grob->AddProperty(name, "", kRepresentationClass, kRepresentationLength, Voxadel::eObjectKindRepresentation,
                             Voxadel::ePropertyModeDefault);
}

// Only what was added goes: a grob that got "soRepresentation" after its behaviour has none of them.
void CEventProcessor::RemoveRepresentationProperties() {
  for (ULong* handle : {&m_defaultRepr, &m_disabledRepr, &m_selectedRepr}) {
    if (*handle != 0 && m_grob != nullptr) m_grob->RemoveProperty(*handle);
    *handle = 0;
  }
}

void CEventProcessor::OnPaint(IGrob*) {
  if (m_needsRepaint) {
    ChooseRepresentation();
    m_needsRepaint = false;
  }
  PaintSubGrobs();
}

// Disabled before selected: a disabled grob never looks focused. Without "soRepresentation" the
// base knows only the normal and the disabled look; widgets choose the others.
void CEventProcessor::ChooseRepresentation() {
  if (m_representationHandle != 0) {
    const ULong shown = m_disabled ? m_disabledRepr : m_selected ? m_selectedRepr : m_defaultRepr;
    if (shown != 0) m_grob->CreatePropertyLink(m_representationHandle, shown);
  } else if (m_grob->ExistProperty("sRepresentationActive", nullptr)) {
    m_grob->SetProperty("sRepresentationActive", m_disabled ? "RepresentationDisabled" : "RepresentationNormal");
  }
}

void CEventProcessor::PaintSubGrobs() {
  auto* container = static_cast<Voxadel::IGrobContainer*>(m_grob->GetInterface(Voxadel::IGrobContainer::iid));
  if (container == nullptr) return;
  for (ULong i = 0; i < container->GetNumSubGrobs(); ++i) {
    IGrob* child = container->GetSubGrob(i);
    if (child != nullptr && child->ExistMessage("PaintMsg")) InvokeOn(child, "PaintMsg", static_cast<Long>(m_instanceId));
  }
}

}  // namespace Varnoth::Wexel
