#pragma once
// The behaviour of the choosing-widget test panel: the widget probe (WidgetProbe.h) with what a
// panel of lists, sliders, option texts and alerts hears and does besides.
//   "PROBE SelectionChanged <list> item=<n> id=<id> <item>": the list's message, with the
//     "ListData.iSelectedItem" and "ListData.iSelectedItemID" the panel reads then, and the name of
//     the grob of that id;
//   "PROBE SliderMove <slider> value=<v>", "PROBE StartMoveMsg <slider>", "PROBE EndMoveMsg <slider>":
//     a slider's messages, with its "SliderData.fValue" (nine significant digits);
//   "EVENT <event> <grob>" also for "geSliderMove", "geSelectionChanged", "geDoubleClikedItem",
//     "geEndModal", "geOKButton" and "geCancelButton";
//   "VALUE ...": the grob properties of STANDIN_PROBE_VALUES, when they change (ProbeValues.h).
// At its first paint, before the widget probe's own work, it fills:
//   STANDIN_PROBE_LIST="<path>:<text>,<text>,...": one CheckText item per text, named "Item<i>"
//     from 0, sent to the list at <path> by "AddItemMsg" ("PROBE list <path> filled with <n> items");
//   STANDIN_PROBE_OPTIONS="<path>:<text>,...": each text sent to the option text at <path> by
//     "AddItem" ("PROBE options <path> filled with <n> texts").
// A release of a panel button named "Show<name>" opens the panel's grob <name> at the next paint,
// as its owner does: enabled and visible, then "DoModalMsg" ("PROBE opened <name> modally").
// Before, it writes the properties of STANDIN_PROBE_OPEN_WRITES ("<property>=<value>,..."),
// logging "PROBE write <property> failed: <error>" for one that fails.
#include <string>
#include <vector>

#include "ProbeValues.h"
#include "WidgetProbe.h"

namespace StandIn {

class CChoosingProbe : public CWidgetProbe {
public:
  static constexpr Varnoth::ULong implID = 7700005;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CChoosingProbe";

  CChoosingProbe();
  const char* GetName() override { return "ChoosingProbe"; }

  void Init() override;
  Varnoth::ULong GetNumMessages() override;
  void GetMessageInfo(Varnoth::ULong index, std::string& name, Varnoth::ULong& id, std::string& parameterComponent,
                      Varnoth::ULong& priority) override;
  void Invoke(Varnoth::ULong index, Varnoth::Long parameter) override;
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;
  void OnPaint(Varnoth::Voxadel::IGrob* message) override;

protected:
  ~CChoosingProbe() override = default;

private:
  void ListenBelow(Varnoth::Voxadel::IGrob& grob);
  void OnPanelMessage(const char* message, Varnoth::Voxadel::IGrob* sender);
  void FillList();
  void FillOptions();
  void OpenRequested();

  CWatchedValues m_values;
  bool m_filled = false;
  std::string m_toOpen;
};

}  // namespace StandIn
