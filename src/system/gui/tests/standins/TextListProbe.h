#pragma once
// The behaviour of the text-list test panel: the widget probe (WidgetProbe.h) with what a panel
// holding a text list hears and does besides.
//   "PROBE SelectionChanged <list> item=<n> text=<text>": the list's message, with the
//     "TextListData.iSelectedItem" and "TextListData.sSelectedItemText" the panel reads then;
//   "PROBE DblClicked <row>": a row double-clicked;
//   "EVENT geSelectionChanged <list>", "EVENT geItemDblClicked <list>": the list's events;
//   "PROBE rows <list> <text>|<text>|...": the texts of the list's rows, when they changed
//     (checked once a frame, after the paint); from then on the rows are watched like the
//     panel's widgets ("MSG ... TextItem");
//   "VALUE ...": the grob properties of STANDIN_PROBE_VALUES, when they change (ProbeValues.h).
// At its first paint it fills the list, as a client does:
//   STANDIN_PROBE_TEXTLIST="<path>:<text>,<text>,...": each text sent to the list at <path> by
//     "AddItemMsg" with a grob of that name ("PROBE text list <path> filled with <n> strings").
// A release of a panel button named "SelectLast" sends the list "SelectItemMsg" with its last
// text at the next paint ("PROBE select <text> in <path>").
#include <string>
#include <vector>

#include "ProbeValues.h"
#include "WidgetProbe.h"

namespace StandIn {

class CTextListProbe : public CWidgetProbe {
public:
  static constexpr Varnoth::ULong implID = 7700045;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CTextListProbe";

  CTextListProbe();
  const char* GetName() override { return "TextListProbe"; }

  void Init() override;
  Varnoth::ULong GetNumMessages() override;
  void GetMessageInfo(Varnoth::ULong index, std::string& name, Varnoth::ULong& id, std::string& parameterComponent,
                      Varnoth::ULong& priority) override;
  void Invoke(Varnoth::ULong index, Varnoth::Long parameter) override;
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;
  void OnPaint(Varnoth::Voxadel::IGrob* message) override;

protected:
  ~CTextListProbe() override = default;

private:
  // Sends the list one of its messages naming `text`.
  void SendText(const char* message, const std::string& text);
  void FillList();
  void LogRows();

  CWatchedValues m_values;
  std::string m_listPath;
  std::vector<std::string> m_texts;
  bool m_filled = false;
  bool m_selectLast = false;
  std::string m_rows;
  std::vector<Varnoth::ULong> m_spiedRows;  // rows come with the list's first paint
};

}  // namespace StandIn
