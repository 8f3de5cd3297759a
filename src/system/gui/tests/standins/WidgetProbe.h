#pragma once
// The behaviour of the widget test panel, on the widget base: it records what the panel's widgets
// tell it and do, as lines in the stand-in log (StandIn::Log) that a test waits on.
//   "PROBE <message> <sender>": the panel's messages from its buttons ("ButtonDown", "ButtonUp",
//     "Checked", "Unchecked", "DblClicked") and the focus chain's "GetFocusMsg" and
//     "LostFocusMsg" from its widgets, with the sender's "sName";
//   "EVENT <event> <grob>": a "ge" event thrown by a grob of the panel, by the name listened for
//     ("geStartMove", not "geStartModal", which is the same event);
//   "WM <event> <x> <y>": the window-manager grob's left-button events, with the mouse message grob's
//     coordinates as its listeners see them;
//   "MSG ...": the input, hover and focus messages each widget gets (CMessageSpy);
//   once a frame, on "PaintMsg", the state of the panel and its widgets, the tooltip, the mouse
//   capture and the configuration keys of STANDIN_PROBE_WATCH (comma-separated), each when it
//   changed (ProbeState.h), and the console's new lines (CConsoleTail).
// At its first paint it loads the grob files of STANDIN_PROBE_CHILDREN (comma-separated) into its
// panel: "PROBE child <file> as #<id>; <n> under the panel" or "PROBE child <file> failed:
// <error>; <n> under the panel".
#include <string>
#include <vector>

#include "ConsoleTail.h"
#include "ProbeState.h"
#include "Wexel/EventProcessor.h"

namespace StandIn {

class CWidgetProbe : public Varnoth::Wexel::CEventProcessor {
public:
  static constexpr Varnoth::ULong implID = 7700004;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CWidgetProbe";

  const char* GetName() override { return "WidgetProbe"; }

  void Init() override;
  Varnoth::ULong GetNumMessages() override;
  void GetMessageInfo(Varnoth::ULong index, std::string& name, Varnoth::ULong& id, std::string& parameterComponent,
                      Varnoth::ULong& priority) override;
  void Invoke(Varnoth::ULong index, Varnoth::Long parameter) override;
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;
  void OnPaint(Varnoth::Voxadel::IGrob* message) override;
  void OnGetFocus(Varnoth::Voxadel::IGrob* child) override;
  void OnLostFocus(Varnoth::Voxadel::IGrob* child) override;

protected:
  ~CWidgetProbe() override = default;

  // What GetMessageInfo answers for a probe's own message `messageName` at `index`: the base
  // component and the GUI priority.
  static void DescribeProbeMessage(const char* messageName, Varnoth::ULong index, std::string& name,
                                   Varnoth::ULong& id, std::string& parameterComponent, Varnoth::ULong& priority);

  // Spies on a widget, listens to its events and watches its state, and the same down its tree.
  void WatchGrob(Varnoth::Voxadel::IGrob& grob);
  void WatchSubGrobs(Varnoth::Voxadel::IGrob& grob);
  void ListenToEvents(Varnoth::Voxadel::IGrob& grob, const std::vector<const char*>& events);

private:
  void LogEvent(const Varnoth::FastString& key, Varnoth::Long parameter, Varnoth::Voxadel::IGrob* thrower);
  void LoadChildren();
  void LogState();

  std::vector<Varnoth::ULong> m_watched;  // instance ids: a grob may go while the panel lives
  std::vector<std::string> m_configKeys;
  CChangeLog m_changes;
  CConsoleTail m_console;
  bool m_painted = false;
};

}  // namespace StandIn
