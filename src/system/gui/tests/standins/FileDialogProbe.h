#pragma once
// The behaviour of the file-dialog test panel: the owner of its file selectors, as a plug-in's
// panel is. The widget probe (WidgetProbe.h) with what such an owner hears and does besides:
//   "PROBE <message> <dialog> dir=<dir> file=<file> folder=<b> shown=<b>": the dialog's messages
//     "FileSelected", "OKButton" and "CancelButton", with what the owner reads then, in this
//     order: "FileSelectorData.sCurrentDir", "FileSelectorData.sSelectedFile",
//     "FileSelectorData.bFolderSelection" and the dialog's "LocalState.bVisible";
//   "EVENT <event> <dialog> file=<file>" for "geFileSelected", "geOKButton", "geCancelButton" and
//     "geEndModal", with the dialog's "FileSelectorData.sSelectedFile" then;
//   "LIST ...": every entry the dialog fills into its "FileList" (FileListSpy.h);
//   "VALUE ...": the grob properties of STANDIN_PROBE_VALUES, when they change (ProbeValues.h).
// At its first paint it opens the dialog named by STANDIN_PROBE_DIALOG (a path of sub-grob names
// below the panel) as an owner does: it writes the properties of STANDIN_PROBE_DIALOG_WRITES
// ("<property>=<value>,...", each read as the property's type), then sends "DoModalMsg"
// ("PROBE opened <dialog> modally"; "PROBE write <property> failed: <error>" for a write that
// fails, and the run goes on).
#include <string>

#include "ProbeValues.h"
#include "WidgetProbe.h"

namespace StandIn {

class CFileDialogProbe : public CWidgetProbe {
public:
  static constexpr Varnoth::ULong implID = 7700150;
  static constexpr const char* category = "None";
  static constexpr const char* className = "StandIn::CFileDialogProbe";

  CFileDialogProbe();
  const char* GetName() override { return "FileDialogProbe"; }

  void Init() override;
  Varnoth::ULong GetNumMessages() override;
  void GetMessageInfo(Varnoth::ULong index, std::string& name, Varnoth::ULong& id, std::string& parameterComponent,
                      Varnoth::ULong& priority) override;
  void Invoke(Varnoth::ULong index, Varnoth::Long parameter) override;
  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         Varnoth::Core::CNotificationInfo* info) override;
  void OnPaint(Varnoth::Voxadel::IGrob* message) override;

protected:
  ~CFileDialogProbe() override = default;

private:
  void WatchDialogs();
  void OpenDialog();

  CWatchedValues m_values;
  std::string m_dialog;
  bool m_opened = false;
};

}  // namespace StandIn
