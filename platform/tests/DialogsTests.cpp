#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Platform/Dialogs.h"
#include "Platform/TestSupport.h"
#include "Platform/ToolWindows.h"
#include "Platform/Window.h"
#include "ReportDialog.h"

using namespace Varnoth;

namespace {

// Answers every dialog with what it is told, and counts them.
class AnsweringProvider : public Platform::IDialogProvider {
public:
  int ShowAssertionDialog(const Platform::AssertionDialogContent&, void*) override { return ++shown, Platform::kAssertAbort; }
  void ShowMessageBox(const char*, const char*, void*) override { ++shown; }
  int ShowExceptionNotice(const char*, const char*, void*) override { return ++shown, Platform::kNoticeSendReport; }
  int AskQuestion(const char*, const char*, void*) override { return ++shown, Platform::kAnswerNo; }
  int shown = 0;
};

}  // namespace

TEST(Dialogs, WithNobodyThereTheDefaultAnswerIsTakenWithoutBlocking) {
  setenv("VARNOTH_NONINTERACTIVE", "1", 1);
  Platform::AssertionDialogContent content;
  EXPECT_EQ(Platform::GetDialogProvider().ShowAssertionDialog(content, nullptr), Platform::kAssertIgnore);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Platform::GetDialogProvider().ShowExceptionNotice("Header", "What failed", nullptr), Platform::kNoticeClose);
  std::string description = "kept";
  EXPECT_EQ(Platform::GetDialogProvider().ShowReportDialog(description, nullptr), Platform::kDialogClosed);
  EXPECT_EQ(description, "kept");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Unhandled Varnoth Exception!\nHeader\n\nError Description\nWhat failed\n\nWe have created an error "
            "report that you cand send us. We will treat this report as confidential and anonymous\n"
            "Please, describe what were you doing before the crash happened\n");
  EXPECT_EQ(Platform::GetDialogProvider().AskQuestion("caption", "question?", nullptr), Platform::kAnswerYes);
  Platform::GetDialogProvider().ShowMessageBox("caption", "text", nullptr);
  unsetenv("VARNOTH_NONINTERACTIVE");
}

// Sets an environment variable for the test's time, and restores it.
class CEnvironmentChange {
public:
  CEnvironmentChange(const char* name, const char* value) : m_name(name) {
    const char* previous = std::getenv(name);
    if (previous != nullptr) m_previous = previous;
    m_hadValue = previous != nullptr;
    Platform::Testing::SetEnvironment(name, value);
  }
  ~CEnvironmentChange() {
    Platform::Testing::SetEnvironment(m_name.c_str(), m_hadValue ? m_previous.c_str() : nullptr);
  }
  CEnvironmentChange(const CEnvironmentChange&) = delete;
  CEnvironmentChange& operator=(const CEnvironmentChange&) = delete;

private:
  std::string m_name;
  std::string m_previous;
  bool m_hadValue = false;
};

// Where no box can be shown (no display at all, VARNOTH_VIDEO=null whatever DISPLAY says, or a
// display that neither GTK nor SDL can open), the desktop's dialogs are printed, so that an error is
// never lost, and each answers as its close box does: the program goes on as if nobody had chosen.
TEST(Dialogs, WhereNoBoxCanBeShownEachDialogIsPrintedAndAnswersAsItsCloseBox) {
  // No X server listens on display 65000.
  const struct {
    const char* video;
    const char* display;
  } environments[] = {{"null", ":65000"}, {nullptr, nullptr}, {"", ""}, {nullptr, ":65000"}};
  for (const auto& environment : environments) {
    CEnvironmentChange video("VARNOTH_VIDEO", environment.video);
    CEnvironmentChange display("DISPLAY", environment.display);
    CEnvironmentChange interactive("VARNOTH_NONINTERACTIVE", nullptr);
    Platform::IDialogProvider& dialogs = Platform::GetDialogProvider();
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialogs.AskQuestion("Close Control Center", "Really?", nullptr), Platform::kAnswerNo);
    EXPECT_EQ(dialogs.ShowExceptionNotice("Header", "What failed", nullptr), Platform::kNoticeClose);
    EXPECT_EQ(dialogs.ShowAssertionDialog({}, nullptr), Platform::kDialogClosed);
    EXPECT_EQ(Platform::ShowMessageBox(nullptr, "Please, reinstall the program", "Unexpected Error",
                                       Platform::MB_OK | Platform::MB_ICONERROR),
              Platform::IDOK);
    const std::string printed = testing::internal::GetCapturedStderr();
    for (const char* text :
         {"Close Control Center\nReally?\n", "Unhandled Varnoth Exception!\nHeader\n\nError Description\nWhat failed\n",
          "Varnoth Assertion Failed!\n", "Unexpected Error\nPlease, reinstall the program\n"}) {
      EXPECT_NE(printed.find(text), std::string::npos) << text << " is not in:\n" << printed;
    }
  }
}

TEST(Dialogs, AProviderSetInPlaceAnswersUntilTheDefaultIsRestored) {
  AnsweringProvider answering;
  Platform::SetDialogProvider(&answering);
  EXPECT_EQ(Platform::GetDialogProvider().ShowAssertionDialog({}, nullptr), Platform::kAssertAbort);
  EXPECT_EQ(Platform::GetDialogProvider().ShowExceptionNotice("h", "d", nullptr), Platform::kNoticeSendReport);
  EXPECT_EQ(Platform::GetDialogProvider().AskQuestion("caption", "question?", nullptr), Platform::kAnswerNo);
  EXPECT_EQ(answering.shown, 3);
  Platform::SetDialogProvider(nullptr);
  EXPECT_NE(&Platform::GetDialogProvider(), &answering);
}

// The report dialog's window, used as a person would through its model.
TEST(ReportDialog, SendHandsOverTheTypedTextAndTheCloseBoxNothing) {
  Platform::CReportDialog sent;
  Platform::CToolWindow& window = sent.Window();
  window.TypeText(sent.DescriptionBox(), "I clicked X");
  window.PressKey(sent.DescriptionBox(), Platform::ToolKey::Return);  // a new line, not the end
  window.TypeText(sent.DescriptionBox(), "then Y");
  EXPECT_FALSE(sent.IsFinished());
  window.ClickButton(sent.SendButton());
  EXPECT_TRUE(sent.IsFinished());
  EXPECT_EQ(sent.Result(), Platform::kReportSend);
  EXPECT_EQ(sent.SentText(), "I clicked X\nthen Y");
  EXPECT_TRUE(window.IsDestroyed());

  Platform::CReportDialog closed;
  closed.Window().TypeText(closed.DescriptionBox(), "never mind");
  closed.Window().RequestClose();
  EXPECT_TRUE(closed.IsFinished());
  EXPECT_EQ(closed.Result(), Platform::kDialogClosed);
  EXPECT_EQ(closed.SentText(), "");
  EXPECT_TRUE(closed.Window().IsDestroyed());
}

// The box comes before the button, top to bottom, so that it has the keyboard focus on opening.
TEST(ReportDialog, TheDescriptionBoxIsFirstAndTheDialogSitsInTheMiddleOfTheScreen) {
  Platform::CReportDialog dialog;
  Platform::ToolRect box = dialog.Window().GetPlace(dialog.DescriptionBox());
  Platform::ToolRect send = dialog.Window().GetPlace(dialog.SendButton());
  EXPECT_LT(dialog.DescriptionBox(), dialog.SendButton());
  EXPECT_LT(box.y + box.height, send.y);
  Platform::ToolRect frame = dialog.Window().GetFrame();
  Platform::ToolRect area = Platform::CToolWindow::GetWorkArea();
  EXPECT_EQ(frame.x + frame.width / 2, area.x + area.width / 2);
  EXPECT_EQ(frame.y + frame.height / 2, area.y + area.height / 2);
  EXPECT_LE(send.y + send.height, frame.height);
}

// Without a desktop (the unit tests run with VARNOTH_VIDEO=null) the dialog cannot be shown: it
// answers as its close box at once, and says so.
TEST(ReportDialog, WithoutADesktopItAnswersAsItsCloseBoxAtOnce) {
  Platform::CReportDialog dialog;
  std::string description;
  testing::internal::CaptureStderr();
  EXPECT_EQ(dialog.Run(description), Platform::kDialogClosed);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("nothing is sent"), std::string::npos);
  EXPECT_EQ(description, "");
}
