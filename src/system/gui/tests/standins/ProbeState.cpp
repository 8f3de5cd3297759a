/*
 * Reads the present state of grobs, the tooltip, the mouse capture and configuration keys, and
 * renders each as one line of text. The line functions keep nothing between calls; only CChangeLog
 * remembers, holding the last line of each subject so that an unchanged one is not logged again.
 * The text itself is what gets compared, so its number format also decides what counts as a
 * change.
 */
#include "ProbeState.h"

#include <cstdio>
#include <typeinfo>

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Math/Point.h"
#include "ProbeSupport.h"
#include "StandInLog.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/GUIHandles.h"
#include "Wexel/GUIWorld.h"

namespace StandIn {

using namespace Varnoth;
using Voxadel::IGrob;

namespace {

// The objects "soRepresentation" may show, by the short name the state line gives them.
const char* const kRepresentations[][2] = {
    {"Default", "Representations.soDefaultRepresentation"},
    {"Selected", "Representations.soSelectedRepresentation"},
    {"Disabled", "Representations.soDisabledRepresentation"},
    {"DefaultPressed", "Representations.soDefaultPressedRepresentation"},
    {"SelectedPressed", "Representations.soSelectedPressedRepresentation"},
};

std::string Flag(const char* label, bool value) { return std::string(" ") + label + "=" + (value ? "1" : "0"); }

// Six significant digits are written, so a move from 100 to 100.00001 still reads 100 and causes
// no new log line.
std::string Pair(float first, float second) {
  char text[64];
  std::snprintf(text, sizeof text, "%g %g", static_cast<double>(first), static_cast<double>(second));
  return text;
}

std::string Position(IGrob& grob) {
  Math::CPoint3f position{0, 0, 0};
  grob.GetProperty("p3Position", position);
  return Pair(position.x, position.y);
}

std::string Size(IGrob& grob) {
  // A zero handle means the grob lacks that property; its measure then stays 0.
  const Wexel::ReprHdls handles = Wexel::GetHandles(&grob);
  float width = 0;
  float height = 0;
  if (handles.width != 0) grob.GetProperty(handles.width, width);
  if (handles.height != 0) grob.GetProperty(handles.height, height);
  return Pair(width, height);
}

// Compares object identity, not names, and the first match in table order wins: if the default and
// selected properties hold the same object, the result is "Default". An object matching no entry
// gives "?".
std::string ShownRepresentation(IGrob& grob) {
  ICommon* shown = grob.GetConnectedObject("soRepresentation");
  for (const auto& [name, property] : kRepresentations) {
    if (grob.ExistProperty(property, nullptr) && grob.GetConnectedObject(property) == shown) return name;
  }
  return "?";
}

// A grob with both properties is described by "soRepresentation"; a grob with neither adds nothing
// to the line.
std::string Look(IGrob& grob) {
  if (grob.ExistProperty("soRepresentation", nullptr)) return " look=" + ShownRepresentation(grob);
  if (grob.ExistProperty("sRepresentationActive", nullptr)) return " look=" + TextOf(grob, "sRepresentationActive");
  return "";
}

// Each flag appears only if its property exists, so a plain button shows "pressed", a check button
// "checked", and a grob with both shows both.
std::string ButtonState(IGrob& grob) {
  std::string state;
  if (grob.ExistProperty("ButtonData.bPressed", nullptr)) state += Flag("pressed", BoolOf(grob, "ButtonData.bPressed"));
  if (grob.ExistProperty("CheckButtonData.bPressed", nullptr)) {
    state += Flag("checked", BoolOf(grob, "CheckButtonData.bPressed"));
  }
  return state;
}

// Null covers both a grob that is no container and a container that is empty.
IGrob* FirstSubGrob(IGrob& parent) {
  auto* container = static_cast<Voxadel::IGrobContainer*>(parent.GetInterface(Voxadel::IGrobContainer::iid));
  return container != nullptr && container->GetNumSubGrobs() > 0 ? container->GetSubGrob(0) : nullptr;
}

// The value of a string, whole-number, boolean or float key.
std::string ValueText(Core::CProperty& property) {
  // The stored type must match exactly; nothing is converted, so a key of another numeric type
  // falls through to the last line.
  if (property.GetType() == typeid(std::string)) return property.GetValue<std::string>();
  if (property.GetType() == typeid(Long)) return std::to_string(property.GetValue<Long>());
  if (property.GetType() == typeid(bool)) return property.GetValue<bool>() ? "true" : "false";
  if (property.GetType() == typeid(float)) return std::to_string(property.GetValue<float>());
  return "(another type)";
}

}  // namespace

// The optional parts bring their own leading space, so they can be left out without a gap: "STATE
// Ok at 10 20 selected=0 over=1 pressed=0".
std::string StateLine(IGrob& grob) {
  return "STATE " + grob.GetInstanceName() + " at " + Position(grob) +
         Flag("selected", BoolOf(grob, "LocalState.bSelected")) + Flag("over", BoolOf(grob, "LocalState.bInBBox")) +
         ButtonState(grob) + Look(grob);
}

// A missing window manager and a missing "Tooltip" sub-grob read the same. The text comes from the
// tooltip's first sub-grob, and is left blank when there is none.
std::string TooltipLine(IGrob* windowManager) {
  IGrob* tooltip = windowManager != nullptr ? GrobAt(*windowManager, "Tooltip") : nullptr;
  if (tooltip == nullptr) return "TOOLTIP missing";
  if (!BoolOf(*tooltip, "LocalState.bVisible")) return "TOOLTIP hidden";
  IGrob* text = FirstSubGrob(*tooltip);
  return "TOOLTIP shown " + (text != nullptr ? TextOf(*text, "sText") : std::string()) + " at " + Position(*tooltip) +
         " size " + Size(*tooltip);
}

std::string CaptureLine() {
  Wexel::CGUIWorld* world = Wexel::CGUIWorld::GetGUIWorld();
  Wexel::IGUIEventManager* events = world != nullptr ? world->GetEventManager() : nullptr;
  IGrob* holder = nullptr;
  // The order matters: GetCapture fills the holder that the last test reads, and it runs only when
  // there is an event manager.
  if (events == nullptr || events->GetCapture(holder) == 0 || holder == nullptr) return "CAPTURE none";
  return "CAPTURE " + holder->GetInstanceName();
}

std::string ConfigLine(const std::string& key) {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  if (!config.ExistProperty(key.c_str())) return "CONFIG " + key + " missing";
  return "CONFIG " + key + "=" + ValueText(config.GetProperty(key.c_str()));
}

void CChangeLog::Update(const std::string& subject, const std::string& line) {
  // A new subject starts with an empty last line, so its first non-empty line is logged. The
  // reference lets the new line replace the old one without a second lookup.
  std::string& last = m_last[subject];
  if (line == last) return;
  last = line;
  Log("%s in frame %ld", line.c_str(), FrameNumber());
}

}  // namespace StandIn
