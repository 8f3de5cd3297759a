#pragma once
// A second behaviour the file-dialog probe puts on a dialog's "FileList": it runs just before the
// list's own behaviour and logs every entry the dialog fills in, so that a test reads the whole
// listing however few rows the list shows:
//   "LIST <dialog> cleared": the list's clearing message;
//   "LIST <dialog> + <entry>": an "AddItemMsg", with the entry grob's "sName"; for an entry with a
//     text of its own (the list widget's), " text=<sText> tip=<sTooltipText>" follows.
#include <string>
#include <vector>

#include "Voxadel/BaseBehaviorProcessor.h"

namespace StandIn {

class CFileListSpy : public Varnoth::Voxadel::CBaseBehaviorProcessor {
public:
  // Listens to those of the filling messages that the list has; `dialog` names it in the log.
  static void AddTo(Varnoth::Voxadel::IGrob& list, const std::string& dialog);
  const char* GetName() override { return "FileListSpy"; }
  Varnoth::ULong GetImplID() override { return 0; }

protected:
  ~CFileListSpy() override = default;
  void OnMessage(Varnoth::ULong index, Varnoth::Long parameter) override;

private:
  CFileListSpy(Varnoth::Voxadel::IGrob& list, std::string dialog);

  std::string m_dialog;
  std::vector<std::string> m_messages;  // as added
};

}  // namespace StandIn
