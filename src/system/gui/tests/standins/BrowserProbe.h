#pragma once
// The behaviour of the grob browser panel of the end-to-end tests: the widget probe (WidgetProbe.h)
// with a live grob for the panel's browser to browse, and what the browser shows of it.
//   At Init it loads the grob file STANDIN_BROWSER_FIXTURE (the fixture) under the grob manager's
//   default parent, writes the "<property>=<value>" items of STANDIN_BROWSER_WRITES into the
//   browser (the sub-grob "Browser"), and has the browser browse the fixture: "BrowseGrob" sent
//   by the fixture when STANDIN_BROWSER_BY is "message", else a write of
//   "BrowserData.iInstanceID"; then "PROBE browsing <fixture> as #<id>".
//   "FIXTURE <property>=<value>": each write of a fixture property, as it happens;
//   once a frame, at the paint, for each item of the browser's tree (<path>: the item texts from
//   the top, joined by '/'), each line when it changed:
//     "ITEM <path> at <x> <y> size <w> <h> shown=<0|1>": the item's place on the screen;
//     "TOGGLE <path> at <x> <y> size <w> <h> disabled=<0|1> pressed=<0|1>": its "TreeLink";
//     "VIEW <path> at <x> <y> size <w> <h>": the property view it holds, and for each of the
//     view's edit boxes and its check button "VIEW <path>/<part> at ... text=<text>" or
//     "... pressed=<0|1>";
//     "CAPTION <text>": the browser's caption.
// With STANDIN_BROWSER_REBUILD_ON_FOCUS=1, the first time an edit box below the panel takes the
// keyboard focus the next paint writes "BrowserData.iInstanceID" again (the browser builds its
// tree anew), logs "PROBE rebuilt", then writes the items of STANDIN_BROWSER_THEN into the fixture.
#include <string>

#include "BaseObject.h"
#include "WidgetProbe.h"

namespace StandIn {

class CBrowserProbe : public CWidgetProbe {
public:
  static constexpr Varnoth::ULong implID = 7700021;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CBrowserProbe";

  const char* GetName() override { return "BrowserProbe"; }

  void Init() override;
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;
  void OnPaint(Varnoth::Voxadel::IGrob* message) override;
  void OnGetFocus(Varnoth::Voxadel::IGrob* child) override;

protected:
  ~CBrowserProbe() override;

private:
  void LoadFixture();
  void Browse();
  void RebuildThenWrite();
  // The spy (MSG lines) and the state lines of the widget probe on every grob of the tree.
  void WatchTree();
  void LogTree(Varnoth::Voxadel::IGrob& parent, const std::string& path);
  void LogItem(Varnoth::Voxadel::IGrob& item, const std::string& path);
  void LogView(Varnoth::Voxadel::IGrob& view, const std::string& path);
  Varnoth::Voxadel::IGrob* Browser();

  Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> m_fixture;
  Varnoth::ULong m_fixtureListener = 0;
  CChangeLog m_shown;
  bool m_rebuildPending = false;
  bool m_rebuilt = false;
};

}  // namespace StandIn
