#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Dialogs.h"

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
  EXPECT_EQ(Platform::GetDialogProvider().ShowExceptionNotice("h", "d", nullptr), Platform::kNoticeClose);
  EXPECT_EQ(Platform::GetDialogProvider().AskQuestion("caption", "question?", nullptr), Platform::kAnswerYes);
  Platform::GetDialogProvider().ShowMessageBox("caption", "text", nullptr);
  unsetenv("VARNOTH_NONINTERACTIVE");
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
