/*
 * Builds the crash report window and runs it modally: button and close events record a result and
 * set a flag, which ends the wait in Run().
 */
#include "ReportDialog.h"

#include "Platform/Dialogs.h"
#include "Platform/Faults.h"
#include "ToolDesktop.h"

namespace Varnoth::Platform {

namespace {

// The dialog's layout is given in dialog units of an 8-point dialog font: 1.5 pixels across and
// 13/8 pixels down each.
ToolRect FromDialogUnits(int x, int y, int width, int height) {
  // Integer division drops fractions: 324 by 153 units become 486 by 248 pixels.
  return {x * 3 / 2, y * 13 / 8, width * 3 / 2, height * 13 / 8};
}

// Uses only the width and height given; the position comes from the work area.
ToolRect Centred(ToolRect size) {
  ToolRect area = CToolWindow::GetWorkArea();
  return {area.x + (area.width - size.width) / 2, area.y + (area.height - size.height) / 2, size.width, size.height};
}

constexpr ToolColor kBoxBackground{255, 255, 255};

}  // namespace

CReportDialog::CReportDialog()
    : m_window(kPrompt, Centred(FromDialogUnits(0, 0, 324, 153)), this),
      m_box(m_window.AddTextView(ToolTextViewStyle{true, false, true, false, kBoxBackground})),
      m_send(m_window.AddButton("Send")),
      m_result(kDialogClosed) {
  m_window.Place(m_box, FromDialogUnits(7, 7, 310, 113));
  m_window.Place(m_send, FromDialogUnits(139, 129, 45, 17));
}

// The description is written only after Send; otherwise the caller's text stays as it was.
int CReportDialog::Run(std::string& description) {
  m_window.Show();
  if (!m_window.HasPeer()) {
    m_window.Destroy();
    WriteToStandardError("Error report: no desktop to show the report dialog on; nothing is sent\n");
    return kDialogClosed;
  }
  RunDesktopUntil(m_finished);
  if (m_result == kReportSend) description = m_sentText;
  return m_result;
}

void CReportDialog::OnToolButton(ToolControlId button) {
  if (button != m_send || m_finished) return;
  // The text has to be read before Destroy() takes the window and its controls away.
  m_sentText = m_window.GetText(m_box);
  Finish(kReportSend);
  m_window.Destroy();
}

// A close that arrives after Send keeps Send's result.
bool CReportDialog::OnToolClose() {
  if (!m_finished) Finish(kDialogClosed);
  return true;
}

void CReportDialog::Finish(int result) {
  m_finished = true;
  m_result = result;
}

}  // namespace Varnoth::Platform
