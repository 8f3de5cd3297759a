#pragma once
// The crash report dialog: a tool window that asks the user what they were doing before the crash,
// in a multi-line box, with "Send"; its close box ends it without sending. The prompt stands in the
// window's title, so that the box is the first control and has the keyboard focus on opening.
#include <string>

#include "Platform/ToolWindows.h"

namespace Varnoth::Platform {

class CReportDialog : public IToolWindowOwner {
public:
  static constexpr const char* kPrompt = "Please, describe what were you doing before the crash happened";

  CReportDialog();
  CReportDialog(const CReportDialog&) = delete;
  CReportDialog& operator=(const CReportDialog&) = delete;

  // Shows the window centred on the desktop and runs the desktop until Send or the close box. The
  // desktop's other windows keep running meanwhile. Answers kReportSend with the typed text, or
  // kDialogClosed; at once when there is no desktop to show the window on.
  int Run(std::string& description);

  CToolWindow& Window() { return m_window; }
  ToolControlId DescriptionBox() const { return m_box; }
  ToolControlId SendButton() const { return m_send; }
  bool IsFinished() const { return m_finished; }
  int Result() const { return m_result; }
  // The text as it was when Send was pressed.
  const std::string& SentText() const { return m_sentText; }

  bool OnToolKey(ToolControlId, ToolKey) override { return false; }
  void OnToolButton(ToolControlId button) override;
  void OnToolTabChanged(ToolControlId, int) override {}
  bool OnToolClose() override;
  void OnToolResize(int, int) override {}

private:
  void Finish(int result);

  CToolWindow m_window;
  ToolControlId m_box;
  ToolControlId m_send;
  bool m_finished = false;
  int m_result;
  std::string m_sentText;
};

}  // namespace Varnoth::Platform
