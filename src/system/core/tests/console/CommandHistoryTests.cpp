/*
 * Pins down how the console's up and down keys walk through stored lines. Back moves to older
 * lines and Forward to newer ones, both stopping at the end, and NoteOtherKey ends the walk so
 * that the next Back starts at the newest.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/CommandHistory.h"

using Varnoth::Core::CCommandHistory;

namespace {

void StoreLines(CCommandHistory& history, int count) {
  for (int i = 1; i <= count; ++i) history.Store(("L" + std::to_string(i)).c_str());
}

}  // namespace

TEST(CommandHistory, UpWithNothingStoredShowsTheEmptyFirstEntry) {
  CCommandHistory history;
  EXPECT_STREQ(history.Back(), "");
  EXPECT_STREQ(history.Back(), "");
}

TEST(CommandHistory, UpWalksBackOverTheLastTenAndStopsAtTheOldest) {
  CCommandHistory history;
  // Only ten lines are kept, so L1 and L2 have dropped out and the walk repeats L3.
  StoreLines(history, 12);
  std::string walked;
  for (int i = 0; i < 12; ++i) walked += std::string(history.Back()) + " ";
  EXPECT_EQ(walked, "L12 L11 L10 L9 L8 L7 L6 L5 L4 L3 L3 L3 ");
}

TEST(CommandHistory, DownWalksForwardToTheNewestAndOnlyWhileBrowsing) {
  CCommandHistory history;
  StoreLines(history, 12);
  for (int i = 0; i < 4; ++i) history.Back();  // at L9
  std::string walked;
  for (int i = 0; i < 5; ++i) walked += std::string(history.Forward()) + " ";
  EXPECT_EQ(walked, "L10 L11 L12 L12 L12 ");
  history.NoteOtherKey();
  EXPECT_STREQ(history.Back(), "L12");  // a new walk starts at the newest
  history.NoteOtherKey();
  // Null means the input should stay as it is, unlike the empty string that Back gives for an
  // empty history.
  EXPECT_EQ(history.Forward(), nullptr);  // nothing to show before a walk
}

TEST(CommandHistory, BeforeTheRingFillsUpStopsAtTheFirstLine) {
  CCommandHistory history;
  StoreLines(history, 3);
  std::string walked;
  for (int i = 0; i < 4; ++i) walked += std::string(history.Back()) + " ";
  EXPECT_EQ(walked, "L3 L2 L1 L1 ");
}

TEST(CommandHistory, LongLinesAreCutWithAMarker) {
  CCommandHistory history;
  std::string fits(255, 'a');
  std::string longer(300, 'b');
  history.Store(fits.c_str());
  history.Store(longer.c_str());
  // 250 characters plus the five of the marker make 255, the longest line kept uncut.
  EXPECT_EQ(history.Back(), std::string(250, 'b') + "[...]");
  EXPECT_EQ(history.Back(), fits);
}

TEST(CommandHistory, TabIsRememberedUntilAnotherKey) {
  CCommandHistory history;
  EXPECT_FALSE(history.TabWasLast());
  history.NoteTab();
  EXPECT_TRUE(history.TabWasLast());
  // Walking the history counts as another key.
  history.Back();
  EXPECT_FALSE(history.TabWasLast());
  history.NoteTab();
  history.NoteOtherKey();
  EXPECT_FALSE(history.TabWasLast());
}
