// The dialogs of the default provider on a real X display without a window manager, answered as a
// person would, with the real pointer and keyboard. Run apart from the unit tests, on a virtual X
// server.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Platform/DesktopTestSupport.h"
#include "Platform/Dialogs.h"
#include "Platform/Window.h"
#include "Platform/XTestClient.h"

using namespace Varnoth::Platform;
using namespace Varnoth::Platform::Testing;
using Action = CDialogAnswerer::Action;

namespace {

using Strings = std::vector<std::string>;

// Shows each dialog on a real X display and has a simulated person answer it. The table kCases
// gives the call that opens the dialog, the action to take and what must come back. The test
// creates the CDialogAnswerer before it makes that call, since the call returns only with the
// answer. Afterwards it compares the answer, the buttons, the texts and a screenshot gathered by
// the answerer.
AssertionDialogContent Assertion() {
  AssertionDialogContent content;
  content.program = "/opt/program";
  content.file = "Source.cpp";
  content.function = "Check";
  content.line = 42;
  content.expression = "count > 0";
  content.stackTrace = "Check\nmain";
  return content;
}

int AskToClose() { return GetDialogProvider().AskQuestion("Close Control Center", "Really want to close?", nullptr); }
int Notice() { return GetDialogProvider().ShowExceptionNotice("Header of the notice", "What failed", nullptr); }

struct DialogCase {
  const char* name;
  // Kept as a function so that the dialog opens only when the test calls it, not when the table is
  // built.
  std::function<int()> show;  // the dialog's call, answering what the caller gets
  const char* title;
  Action action;
  // The label of the button to click or the name of the key to press; empty for the close box.
  const char* what;
  int answer;
  Strings buttons;
  // Left empty where another case already checks the texts of the same dialog.
  Strings texts;  // each is found among the dialog's texts
};

// GoogleTest finds this by the type of its argument and prints the name of the case; without it a
// failure would show the raw bytes of the structure.
void PrintTo(const DialogCase& dialog, std::ostream* out) { *out << dialog.name; }

// The cases also fix the defaults: Return answers Yes to the question but Close to the notice, so
// no report is sent by it. Escape and the close box both mean No for the question, while the
// assertion has a separate answer, kDialogClosed, for its close box. In ErrorBox the single bytes
// AB and BB must arrive as the UTF-8 pairs C2 AB and C2 BB.
const DialogCase kCases[] = {
    {"QuestionYes", AskToClose, "Close Control Center", Action::ClickButton, "Yes", kAnswerYes, {"No", "Yes"},
     {"Really want to close?"}},
    {"QuestionNo", AskToClose, "Close Control Center", Action::ClickButton, "No", kAnswerNo, {"No", "Yes"}, {}},
    {"QuestionReturn", AskToClose, "Close Control Center", Action::PressKey, "Return", kAnswerYes, {"No", "Yes"}, {}},
    {"QuestionEscape", AskToClose, "Close Control Center", Action::PressKey, "Escape", kAnswerNo, {"No", "Yes"}, {}},
    {"QuestionCloseBox", AskToClose, "Close Control Center", Action::CloseBox, "", kAnswerNo, {"No", "Yes"}, {}},
    {"NoticeSend", Notice, "Unhandled Varnoth Exception!", Action::ClickButton, "Send Error Report", kNoticeSendReport,
     {"Send Error Report", "Close"},
     {"Header of the notice\n\nError Description\nWhat failed\n\nWe have created an error report that you cand send "
      "us. We will treat this report as confidential and anonymous"}},
    {"NoticeReturn", Notice, "Unhandled Varnoth Exception!", Action::PressKey, "Return", kNoticeClose,
     {"Send Error Report", "Close"}, {}},
    {"Assertion", [] { return GetDialogProvider().ShowAssertionDialog(Assertion(), nullptr); },
     "Varnoth Assertion Failed!", Action::ClickButton, "Ignore Always", kAssertIgnoreAlways,
     {"Abort", "Break", "Ignore", "Ignore Always"},
     {"Program: /opt/program\nFile: Source.cpp\nFunction: Check\nLine: 42\nExpression: count > 0\n\nCheck\nmain"}},
    {"AssertionCloseBox", [] { return GetDialogProvider().ShowAssertionDialog(Assertion(), nullptr); },
     "Varnoth Assertion Failed!", Action::CloseBox, "", kDialogClosed, {"Abort", "Break", "Ignore", "Ignore Always"},
     {}},
    // The window layer's box, as the launcher shows its errors; Windows-1252 text shows as its characters.
    {"ErrorBox",
     [] { return ShowMessageBox(nullptr, "File \xABX\xBB is missing", "Unexpected Error", MB_OK | MB_ICONERROR); },
     "Unexpected Error", Action::ClickButton, "OK", IDOK, {"OK"}, {"File \xC2\xABX\xC2\xBB is missing"}},
    {"YesNoBox", [] { return ShowMessageBox(nullptr, "Go on?", "Question", MB_YESNO | MB_ICONQUESTION); }, "Question",
     Action::ClickButton, "No", IDNO, {"No", "Yes"}, {"Go on?"}},
};

class DesktopMessageBoxTest : public ::testing::TestWithParam<DialogCase> {
protected:
  void SetUp() override {
    if (!CXTestClient().IsConnected()) {
      // Where the desktop is required, a missing display must fail the run; elsewhere the tests
      // are only skipped. Either way the test body does not run.
      if (DesktopIsRequired()) FAIL() << "no X display for the desktop tests";
      GTEST_SKIP() << "no X display";
    }
  }
};

}  // namespace

// Each dialog appears on the desktop, with its buttons left to right, and answers with what the
// person chose.
TEST_P(DesktopMessageBoxTest, TheDialogAppearsAndAnswersWhatThePersonChose) {
  const DialogCase& dialog = GetParam();
  // Must exist before show is called, which does not return until somebody has answered the
  // dialog.
  CDialogAnswerer person(dialog.title, dialog.action, dialog.what);
  EXPECT_EQ(dialog.show(), dialog.answer);
  EXPECT_TRUE(person.HasActed()) << "the dialog never appeared, or never took the person's answer";
  EXPECT_EQ(person.Buttons(), dialog.buttons);
  for (const std::string& text : dialog.texts) {
    // The whole text has to match, line breaks included; a part of it is not enough.
    EXPECT_NE(std::find(person.Texts().begin(), person.Texts().end(), text), person.Texts().end()) << text;
  }
  // Ends the test here if there is no picture, because the next line reads the optional value.
  ASSERT_TRUE(person.Screenshot().has_value());
  EXPECT_TRUE(person.Screenshot()->Save(std::string("output/MessageBox") + dialog.name + ".png"));
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits only. They also keep the screenshots apart, for example output/MessageBoxQuestionYes.png.
INSTANTIATE_TEST_SUITE_P(Dialogs, DesktopMessageBoxTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });
