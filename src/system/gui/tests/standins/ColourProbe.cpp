// The colour panel's probe.
#include "ColourProbe.h"

#include <iterator>

#include "Math/Point.h"
#include "ProbeSupport.h"
#include "StandInLog.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/GUIWorld.h"
#include "Wexel/IWindowManager.h"

namespace StandIn {

using namespace Varnoth;
using Voxadel::IGrob;

namespace {

// Messages registered on the panel itself; their order here fixes the index that Invoke turns back
// into a name.
const char* const kPanelMessages[] = {"ColorSelected", "OKButton", "CancelButton"};
// Init subscribes with this list and Notify matches keys against it, so an event added here is
// both heard and logged.
const std::vector<const char*> kSelectorEvents = {"geColorSelected", "geOKButton", "geCancelButton"};

// "colour=<r g b a> texel=<column>,<row> shown=<packed>" of a selector.
std::string Pick(IGrob& selector) {
  Math::CPoint4f colour{};
  selector.GetProperty("ColorSelectorData.p4Color", colour);
  // Stays 0 in the line when the selector has no sub-grob "SelectedColor".
  Long shown = 0;
  if (IGrob* swatch = GrobAt(selector, "SelectedColor")) {
    swatch->GetProperty("ControlForms.soRepresentationNormal.soShader0.uiColor", shown);
  }
  // Each channel is cut to a whole number, so 127.9 prints as 127. The packed colour goes through
  // ULong so that a value with its top bit set still prints as a positive number.
  return "colour=" + std::to_string(int(colour.x)) + " " + std::to_string(int(colour.y)) + " " +
         std::to_string(int(colour.z)) + " " + std::to_string(int(colour.w)) +
         " texel=" + std::to_string(LongOf(selector, "ColorSelectorData.uiXCoord")) + "," +
         std::to_string(LongOf(selector, "ColorSelectorData.uiYCoord")) + " shown=" +
         std::to_string(static_cast<ULong>(shown));
}

}  // namespace

// Paths are resolved once, here; one that finds no grob is skipped without a log line.
void CColourProbe::Init() {
  CWidgetProbe::Init();
  for (const std::string& path : CommaList("STANDIN_PROBE_SELECTORS")) {
    if (IGrob* selector = GrobAt(*Grob(), path)) ListenToEvents(*selector, kSelectorEvents);
  }
}

// The panel's messages are numbered straight after the base's, and GetMessageInfo and Invoke
// subtract the same offset. With 4 base messages, index 5 is kPanelMessages[1], "OKButton".
ULong CColourProbe::GetNumMessages() { return CWidgetProbe::GetNumMessages() + std::size(kPanelMessages); }

void CColourProbe::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                  ULong& priority) {
  const ULong first = CWidgetProbe::GetNumMessages();
  if (index < first) return CWidgetProbe::GetMessageInfo(index, name, id, parameterComponent, priority);
  DescribeProbeMessage(kPanelMessages[index - first], index, name, id, parameterComponent, priority);
}

void CColourProbe::Invoke(ULong index, Long parameter) {
  const ULong first = CWidgetProbe::GetNumMessages();
  if (index < first) return CWidgetProbe::Invoke(index, parameter);
  // Keeps the array lookup below within bounds.
  if (index >= GetNumMessages()) return;
  IGrob* sender = GrobOf(parameter);
  const char* message = kPanelMessages[index - first];
  if (sender == nullptr) return Log("PROBE %s without a sender", message);
  Log("PROBE %s %s %s", message, sender->GetInstanceName().c_str(), Pick(*sender).c_str());
}

// The base handles each notification first and its answer is dropped: the result here is eContinue
// in every case.
CColourProbe::ListenerRetInfo CColourProbe::Notify(const FastString& key, Core::INotifier* notifier,
                                                   Core::CNotificationInfo* info) {
  CWidgetProbe::Notify(key, notifier, info);
  // The class id is what makes the downcast below valid.
  if (info == nullptr || info->m_uiCID != Voxadel::CGrobEventNotificationInfo::CID) return eContinue;
  IGrob* thrower = static_cast<Voxadel::CGrobEventNotificationInfo*>(info)->m_pGrob;
  const char* event = ListenedName(key, kSelectorEvents);
  if (event != nullptr && thrower != nullptr) {
    Log("EVENT %s %s %s", event, thrower->GetInstanceName().c_str(), Pick(*thrower).c_str());
  }
  return eContinue;
}

void CColourProbe::OnPaint(IGrob* message) {
  CWidgetProbe::OnPaint(message);
  m_values.LogChanges(*Grob());
  LogSamples();
}

void CColourProbe::LogSamples() {
  Wexel::CGUIWorld* world = Wexel::CGUIWorld::GetGUIWorld();
  Wexel::IWindowManager* windowManager = world != nullptr ? world->GetWindowManager() : nullptr;
  auto* windowManagerGrob =
      windowManager != nullptr ? static_cast<IGrob*>(windowManager->GetInterface(IGrob::iid)) : nullptr;
  // The samples are looked for beside the window manager, among its parent's sub-grobs. If a link
  // on the way is missing, the look ends and the last logged line is kept.
  Voxadel::IGrobContainer* scene = windowManagerGrob != nullptr ? windowManagerGrob->GetParent() : nullptr;
  if (scene == nullptr) return;
  int count = 0;
  Math::CPoint3f place{};
  for (ULong i = 0; i < scene->GetNumSubGrobs(); ++i) {
    IGrob* grob = scene->GetSubGrob(i);
    if (grob == nullptr || grob->GetInstanceName() != "Grunt") continue;
    // The post-increment lets only the first match set the place; with no match it stays 0 0 0.
    if (count++ == 0) grob->GetProperty("p3Position", place);
  }
  // Places are cut to whole units, so a move from 12.2 to 12.9 gives the same text and logs
  // nothing.
  const std::string samples = "PROBE samples " + std::to_string(count) + " at " + std::to_string(int(place.x)) + " " +
                              std::to_string(int(place.y)) + " " + std::to_string(int(place.z));
  if (samples == m_samples) return;
  m_samples = samples;
  Log("%s", samples.c_str());
}

}  // namespace StandIn
