// The grob browser panel's probe.
#include "BrowserProbe.h"

#include <cstdio>

#include "ErrorHandler.h"
#include "Math/Point.h"
#include "ProbeSupport.h"
#include "ProbeValues.h"
#include "StandInLog.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/GUIHandles.h"

namespace StandIn {

using namespace Varnoth;
using Voxadel::IGrob;

namespace {

// Names tried below every property view. LogView passes over those a view does not have, so one
// list serves views of different make-up.
constexpr const char* kViewParts[] = {"Edit0", "Edit1", "Edit2", "Edit3", "CheckButton"};

Voxadel::IGrobContainer* ContainerOf(IGrob& grob) {
  return static_cast<Voxadel::IGrobContainer*>(grob.GetInterface(Voxadel::IGrobContainer::iid));
}

// %g drops trailing zeros, so 30 and 12.5 become "30 12.5"; two such numbers fit well within the
// buffer.
std::string Pair(float first, float second) {
  char text[64];
  std::snprintf(text, sizeof text, "%g %g", static_cast<double>(first), static_cast<double>(second));
  return text;
}

// Where the grob stands on the screen: its place in each of its containers, added up; the window
// manager's base units are the window's pixels at 1024 x 768.
std::string ScreenPlace(IGrob& grob) {
  Math::CPoint3f sum{0, 0, 0};
  for (IGrob* at = &grob; at != nullptr;) {
    // Starts from zero on each level, so nothing of the previous level's place is carried over.
    Math::CPoint3f position{0, 0, 0};
    at->GetProperty("p3Position", position);
    sum.x += position.x;
    sum.y += position.y;
    Voxadel::IGrobContainer* parent = at->GetParent();
    // Climbs from container to container until there is no parent, or the parent has no grob
    // interface. An item at 10,5 in a tree at 100,50 whose panel stands at 0,0 gives "110 55".
    at = parent != nullptr ? static_cast<IGrob*>(parent->GetInterface(IGrob::iid)) : nullptr;
  }
  return Pair(sum.x, sum.y);
}

std::string Size(IGrob& grob) {
  // GetHandles picks the size properties that fit the grob. A handle of 0 means there is none, and
  // the size then stays 0, so a grob that is no GUI grob is logged as "0 0".
  const Wexel::ReprHdls handles = Wexel::GetHandles(&grob);
  float width = 0;
  float height = 0;
  if (handles.width != 0) grob.GetProperty(handles.width, width);
  if (handles.height != 0) grob.GetProperty(handles.height, height);
  return Pair(width, height);
}

std::string Box(IGrob& grob) { return " at " + ScreenPlace(grob) + " size " + Size(grob); }

// Begins with a space so that it can be appended directly, as in " shown=1".
std::string Marked(const char* label, bool value) { return std::string(" ") + label + "=" + (value ? "1" : "0"); }

bool IsItem(IGrob& grob) { return grob.ExistProperty("TreeItemData.sItemText", nullptr); }

}  // namespace

// The fixture's notifier holds this probe as a listener, so the entry has to go before the probe
// does. A listener number of 0 means the fixture was never listened to.
CBrowserProbe::~CBrowserProbe() {
  if (m_fixture != nullptr && m_fixtureListener != 0) {
    static_cast<Core::INotifier*>(m_fixture->GetInterface(Core::INotifier::iid))->RemoveListener(m_fixtureListener);
  }
}

// The order matters: Browse needs the fixture's instance ID, and the listed writes come before it
// so that the browser has its settings when it is told what to show.
void CBrowserProbe::Init() {
  CWidgetProbe::Init();
  LoadFixture();
  if (IGrob* browser = Browser()) WriteListedProperties(*browser, "STANDIN_BROWSER_WRITES");
  Browse();
}

// Looked up anew on each call and not kept; the result is null when the panel has no such
// sub-grob, which the callers check.
IGrob* CBrowserProbe::Browser() { return GrobAt(*Grob(), "Browser"); }

void CBrowserProbe::LoadFixture() {
  const char* file = std::getenv("STANDIN_BROWSER_FIXTURE");
  // Leaves m_fixture empty, which Browse then reports as nothing to browse.
  if (file == nullptr) return Log("PROBE no fixture");
  try {
    StandIn::GrobManager().LoadInstance(m_fixture, StandIn::GrobManager().GetDefaultParent(), file, "", 0);
  } catch (const Core::CException& failure) {
    // A fixture that fails to load is logged and the probe carries on; no listener is added and
    // its number stays 0.
    return Log("PROBE fixture %s failed: %s", file, failure.GetDescription());
  }
  auto* notifier = static_cast<Core::INotifier*>(m_fixture->GetInterface(Core::INotifier::iid));
  // Added after the load, so writes made while the fixture is being loaded are not logged. The
  // number is kept for the destructor.
  m_fixtureListener = notifier->AddListener("SetProp", this, Core::INotifier::eDefaultPriority);
}

void CBrowserProbe::Browse() {
  IGrob* browser = Browser();
  if (browser == nullptr || m_fixture == nullptr) return Log("PROBE nothing to browse");
  // The browser is told an instance ID and not a pointer, in the message as well as in the
  // property.
  const Long id = static_cast<Long>(m_fixture->GetInstanceID());
  const char* by = std::getenv("STANDIN_BROWSER_BY");
  if (by != nullptr && std::string(by) == "message") {
    browser->Invoke("BrowseGrob", id);
  } else {
    browser->SetProperty("BrowserData.iInstanceID", id);
  }
  WatchTree();
  Log("PROBE browsing %s as #%ld", m_fixture->GetInstanceName().c_str(), static_cast<long>(id));
}

CBrowserProbe::ListenerRetInfo CBrowserProbe::Notify(const FastString& key, Core::INotifier* notifier,
                                                     Core::CNotificationInfo* info) {
  CWidgetProbe::Notify(key, notifier, info);
  // The class ID has to be checked before the cast below, since notifications of other kinds
  // arrive here too.
  if (m_fixture == nullptr || info == nullptr || info->m_uiCID != Voxadel::CGrobPropNotificationInfo::CID) {
    return eContinue;
  }
  auto* written = static_cast<Voxadel::CGrobPropNotificationInfo*>(info);
  // Writes to other grobs can arrive as well; a FIXTURE line is for the browsed grob alone, and
  // its value is read back from that grob.
  if (written->m_pGrob != m_fixture.Get()) return eContinue;
  Log("FIXTURE %s=%s in frame %ld", written->m_szName, PropertyValue(*m_fixture, written->m_szName).c_str(),
      FrameNumber());
  return eContinue;
}

void CBrowserProbe::OnGetFocus(IGrob* child) {
  CWidgetProbe::OnGetFocus(child);
  const char* rebuild = std::getenv("STANDIN_BROWSER_REBUILD_ON_FOCUS");
  if (rebuild == nullptr || std::string(rebuild) != "1" || m_rebuilt || child == nullptr) return;
  // Sets a mark and leaves the work to the next paint: the build makes the tree's items anew, and
  // this call is still dealing with an edit box that may belong to them.
  if (child->ExistProperty("EditBoxData.sText", nullptr)) m_rebuildPending = true;
}

void CBrowserProbe::OnPaint(IGrob* message) {
  CWidgetProbe::OnPaint(message);
  // Comes before the logging, so that this frame's lines already describe the new tree.
  if (m_rebuildPending) RebuildThenWrite();
  IGrob* browser = Browser();
  if (browser == nullptr) return;
  if (IGrob* caption = GrobAt(*browser, "Caption")) m_shown.Update("caption", "CAPTION " + TextOf(*caption, "sText"));
  if (IGrob* tree = GrobAt(*browser, "TreeView")) LogTree(*tree, "");
}

void CBrowserProbe::RebuildThenWrite() {
  // Both flags change before anything can return early, so the rebuild is tried once even if the
  // browser or fixture is missing.
  m_rebuildPending = false;
  m_rebuilt = true;
  IGrob* browser = Browser();
  if (browser == nullptr || m_fixture == nullptr) return;
  // The same ID as before: writing it again is what makes the browser build its tree anew.
  browser->SetProperty("BrowserData.iInstanceID", static_cast<Long>(m_fixture->GetInstanceID()));
  // The watches set earlier were on the old items, so the new ones need their own before the
  // listed writes below reach the fixture.
  WatchTree();
  Log("PROBE rebuilt in frame %ld", FrameNumber());
  WriteListedProperties(*m_fixture, "STANDIN_BROWSER_THEN");
}

// The items are made after the probe's Init, and made anew by each build.
void CBrowserProbe::WatchTree() {
  IGrob* browser = Browser();
  if (IGrob* tree = browser != nullptr ? GrobAt(*browser, "TreeView") : nullptr) WatchSubGrobs(*tree);
}

void CBrowserProbe::LogTree(IGrob& parent, const std::string& path) {
  Voxadel::IGrobContainer* container = ContainerOf(parent);
  for (ULong i = 0; container != nullptr && i < container->GetNumSubGrobs(); ++i) {
    IGrob* item = container->GetSubGrob(i);
    // A tree also holds sub-grobs that are no items, such as a toggle or a view; they are passed
    // over here together with all below them.
    if (item == nullptr || !IsItem(*item)) continue;
    // Below an item "Stats", the text "Speed" gives the path "Stats/Speed".
    const std::string itemPath = (path.empty() ? "" : path + "/") + TextOf(*item, "TreeItemData.sItemText");
    LogItem(*item, itemPath);
    LogTree(*item, itemPath);
  }
}

void CBrowserProbe::LogItem(IGrob& item, const std::string& path) {
  // The first argument is the key under which the last line is remembered. It must not contain the
  // changing values, or a change would count as a new entry.
  m_shown.Update("item " + path, "ITEM " + path + Box(item) + Marked("shown", BoolOf(item, "LocalState.bVisible")));
  if (IGrob* toggle = GrobAt(item, "TreeLink")) {
    m_shown.Update("toggle " + path, "TOGGLE " + path + Box(*toggle) +
                                         Marked("disabled", BoolOf(*toggle, "LocalState.bDisabled")) +
                                         Marked("pressed", BoolOf(*toggle, "CheckButtonData.bPressed")));
  }
  IGrob* view = GrobAt(item, "LinkedGrob");
  // The linked grob may be something other than a property view; having the view's property is
  // what tells them apart.
  if (view != nullptr && view->ExistProperty("PropViewData.sPropertyName", nullptr)) LogView(*view, path);
}

void CBrowserProbe::LogView(IGrob& view, const std::string& path) {
  m_shown.Update("view " + path, "VIEW " + path + Box(view));
  for (const char* part : kViewParts) {
    IGrob* grob = GrobAt(view, part);
    if (grob == nullptr) continue;
    // Having the edit box text decides the kind of part; a part without it is logged by its
    // pressed state.
    const std::string state = grob->ExistProperty("EditBoxData.sText", nullptr)
                                  ? " text=" + TextOf(*grob, "EditBoxData.sText")
                                  : Marked("pressed", BoolOf(*grob, "CheckButtonData.bPressed"));
    m_shown.Update(std::string("view ") + path + "/" + part, "VIEW " + path + "/" + part + Box(*grob) + state);
  }
}

}  // namespace StandIn
