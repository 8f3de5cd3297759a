/*
 * Carries falloff values between the panel's widgets and the owning tool, in both directions. Init
 * binds the widgets by name, and until then the setters still reach the owner but find no widget
 * to write. User input enters through OnMessage, which reads the sending slider, refreshes the
 * matching text and passes the value to the owner. The setters go the other way and raise
 * m_updating, so that slider moves caused by their own writes are not handled as input.
 */
#include "tools/mold/section/SectionEditionToolEventProcessor.h"

#include <string>
#include <utility>

#include "ErrorHandler.h"
#include "ScopedFlag.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

// OnMessage compares its index with the Message enum, so the order here must match that enum.
constexpr const char* kMessages[] = {"SliderMove", "EndMoveMsg", "Checked", "Unchecked"};
// In the order of the processor's Widget.
constexpr const char* kWidgetNames[] = {"rangeText", "editDistanceSlider", "shapeText", "editShapeSlider",
                                        "multipleSectionCheckButton"};

constexpr const char* kSliderValue = "SliderData.fValue";
constexpr const char* kText = "sText";
constexpr const char* kDisabled = "LocalState.bDisabled";
constexpr const char* kVisible = "LocalState.bVisible";

// The distance slider spans 0 to 50 world units and shows 0 to 100.
constexpr float kRangePerSliderUnit = 50.0f;
// A slider at 0.5 means a range of 0.5 * 50 = 25 and is shown as 0.5 * 100 = 50.
constexpr float kShownPerSliderUnit = 100.0f;
// The way back from a range: 25 * 2 = 50 shown and 25 * 0.02 = 0.5 on the slider. These two
// factors follow from the two above (100 / 50 and 1 / 50), so all four must change together.
constexpr float kShownPerRangeUnit = 2.0f;
constexpr float kSliderPerRangeUnit = 0.02f;

std::string NameOf(Voxadel::IGrob& grob) {
  std::string name;
  grob.GetProperty("sName", name);
  return name;
}

// The cast drops the fraction, so 49.9 is shown as 49.
const char* RangeText(float shown) { return Format("%d", static_cast<int>(shown)); }
const char* ShapeText(float shape) { return Format("%1.2f", shape); }

// A widget that Init did not find stays null and is passed over, so a panel lacking one still
// works with the others.
void SetIfPresent(Voxadel::IGrob* grob, const char* property, const char* value) {
  if (grob != nullptr) grob->SetProperty(property, value);
}
template <class T>
void SetIfPresent(Voxadel::IGrob* grob, const char* property, T value) {
  if (grob != nullptr) grob->SetProperty(property, value);
}

// Gives null for a null grob, for one that is no container and for an empty one; SetIfPresent
// accepts that result.
Voxadel::IGrob* FirstSubGrob(Voxadel::IGrob* grob) {
  auto* container = grob != nullptr ? static_cast<Voxadel::IGrobContainer*>(grob->GetInterface(Voxadel::IGrobContainer::iid))
                                    : nullptr;
  return container != nullptr && container->GetNumSubGrobs() > 0 ? container->GetSubGrob(0) : nullptr;
}

}  // namespace

CSectionEditionToolEventProcessor::CSectionEditionToolEventProcessor(IOwner& owner) : m_owner(owner) {
  AddMessages(kMessages);
}

// All five widgets are found before either value is shown, whatever their order in the panel.
void CSectionEditionToolEventProcessor::Init() {
  // Cleared first, so a repeated Init keeps no pointer to a widget that is no longer in the panel.
  for (IGrob*& widget : m_widgets) widget = nullptr;
  auto* panel = Grob() != nullptr ? static_cast<Voxadel::IGrobContainer*>(Grob()->GetInterface(Voxadel::IGrobContainer::iid))
                                  : nullptr;
  if (panel == nullptr) return;
  for (ULong i = 0; i < panel->GetNumSubGrobs(); ++i) {
    IGrob* child = panel->GetSubGrob(i);
    if (child == nullptr) continue;
    const std::string name = NameOf(*child);
    for (int widget = 0; widget < eWidgetCount; ++widget) {
      if (name == kWidgetNames[widget]) m_widgets[widget] = child;
    }
  }
  if (WidgetOf(eRangeText) != nullptr) SetRange(0.0f);
  if (WidgetOf(eShapeText) != nullptr) SetShape(0.0f);
}

// The inner block ends before the reselection, so the flag covers just the widget writes and the
// owner's new range. The owner must have the range first, because the followers are searched with
// it.
void CSectionEditionToolEventProcessor::SetRange(float range) {
  {
    CScopedFlag updating(m_updating);
    SetIfPresent(WidgetOf(eRangeText), kText, RangeText(range * kShownPerRangeUnit));
    SetIfPresent(WidgetOf(eDistanceSlider), kSliderValue, range * kSliderPerRangeUnit);
    m_owner.TakeRange(range);
  }
  m_owner.ReselectSections();
}

// No reselection is needed: the shape alters the followers' weights, which are worked out at each
// drag step, but not which points follow.
void CSectionEditionToolEventProcessor::SetShape(float shape) {
  CScopedFlag updating(m_updating);
  SetIfPresent(WidgetOf(eShapeText), kText, ShapeText(shape));
  SetIfPresent(WidgetOf(eShapeSlider), kSliderValue, shape);
  m_owner.TakeShape(shape);
}

void CSectionEditionToolEventProcessor::SetMultipleSections(bool on) {
  {
    CScopedFlag updating(m_updating);
    SetIfPresent(WidgetOf(eCheckButton), "CheckButtonData.bPressed", on);
  }
  m_owner.TakeMultipleSections(on);
}

void CSectionEditionToolEventProcessor::OnMessage(ULong index, Long parameter) {
  // Just the slider moves are dropped while the widgets are being written; the other messages go
  // on to the switch.
  if (index == eSliderMove && m_updating) return;
  IGrob* sender = GrobById(parameter);
  switch (index) {
    case eSliderMove:
    case eEndMoveMsg:
      if (sender != nullptr) OnSliderMoved(*sender, index == eEndMoveMsg);
      return;
    case eChecked: return OnCheckChanged(true);
    case eUnchecked: return OnCheckChanged(false);
    default: return;
  }
}

void CSectionEditionToolEventProcessor::OnSliderMoved(IGrob& slider, bool endOfMove) {
  const std::string name = NameOf(slider);
  float value = 0.0f;
  slider.GetProperty(kSliderValue, value);
  if (name == kWidgetNames[eDistanceSlider]) {
    // The slider already holds the value, so the text alone is written. At 0.25 it shows 25 and
    // the owner gets a range of 12.5.
    SetIfPresent(WidgetOf(eRangeText), kText, RangeText(value * kShownPerSliderUnit));
    m_owner.TakeRange(value * kRangePerSliderUnit);
    // The end of a move repeats the last value: the followers are known already.
    if (!endOfMove) m_owner.ReselectSections();
  } else if (name == kWidgetNames[eShapeSlider]) {
    SetIfPresent(WidgetOf(eShapeText), kText, ShapeText(value));
    m_owner.TakeShape(value);
  }
}

void CSectionEditionToolEventProcessor::OnCheckChanged(bool on) {
  m_owner.TakeMultipleSections(on);
  // The new setting must be taken before this call, which gathers the followers by it. The mark
  // comes last because the reselection itself calls SetDirty(false) on the mold.
  if (m_owner.ReselectSections()) m_owner.MarkMoldDirty();
}

void CSectionEditionToolEventProcessor::SetEnabled(bool enabled) {
  const bool disabled = !enabled;
  SetIfPresent(Grob(), kDisabled, disabled);
  for (Widget slider : {eDistanceSlider, eShapeSlider}) {
    SetIfPresent(WidgetOf(slider), kDisabled, disabled);
    // A slider's first sub-grob has a disabled state of its own and is switched along with it.
    SetIfPresent(FirstSubGrob(WidgetOf(slider)), kDisabled, disabled);
  }
  SetIfPresent(WidgetOf(eCheckButton), kDisabled, disabled);
  for (Widget text : {eRangeText, eShapeText}) SetIfPresent(WidgetOf(text), kVisible, enabled);
}

}  // namespace Mirevo
