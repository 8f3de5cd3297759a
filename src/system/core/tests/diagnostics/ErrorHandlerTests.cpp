/*
 * Checks the length limits of formatted and bounded text, then the exception object whose texts
 * are bounded the same way. A field of capacity n holds n - 1 characters; longer input is cut, as
 * a rule with "[...]" at its end, though copying and appending cut at different points.
 * Constructing an exception writes a log record, so the tests that look at the log install a
 * RecordingLogger through a KernelLoggerScope before they create one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ErrorHandler.h"
#include "support/RecordingLogger.h"

using namespace Varnoth;
using Varnoth::Core::CException;

// The capacity is 16384 bytes with the terminator. One character too many costs six places, not
// one: 16378 characters and the five of the marker make 16383.
TEST(Format, KeepsResultsUpToCapacityAndMarksLongerOnes) {
  std::string fits(16383, 'a');
  EXPECT_EQ(std::string(Format("%s", fits.c_str())), fits);

  std::string tooLong(20000, 'b');
  std::string result = Format("%s", tooLong.c_str());
  EXPECT_EQ(result, std::string(16378, 'b') + "[...]");

  std::string justOver(16384, 'c');
  EXPECT_EQ(std::string(Format("%s", justOver.c_str())), std::string(16378, 'c') + "[...]");
}

TEST(Format, ThePreviousResultMayBeAnArgument) {
  const char* first = Format("%d-%s", 7, "seven");
  // Both arguments point into the buffer that receives this result, so Format has to finish
  // reading them before it overwrites that buffer.
  const char* second = Format("[%s|%s]", first, first);
  EXPECT_EQ(first, second);  // one buffer, overwritten by each call
  EXPECT_STREQ(second, "[7-seven|7-seven]");
}

TEST(BoundedText, CopyKeepsCapacityMinusSixAndTheMarker) {
  char field[32];
  Core::BoundedCopy(field, 32, std::string(31, 'x').c_str());
  EXPECT_EQ(std::string(field), std::string(31, 'x'));
  // 32 characters would need 33 bytes, so 32 - 6 = 26 stay, followed by the five of the marker and
  // the terminator.
  Core::BoundedCopy(field, 32, std::string(32, 'x').c_str());
  EXPECT_EQ(std::string(field), std::string(26, 'x') + "[...]");
  Core::BoundedCopy(field, 32, nullptr);
  EXPECT_STREQ(field, "");
}

TEST(BoundedText, AppendCutsByTheRoomLeft) {
  // Appending counts the room left without the terminator. With 10 characters present that is 21,
  // so 21 - 6 = 15 are kept and the marker follows, 30 in total. With 16 present, 15 more fill the
  // field and no marker is written; with 31 present nothing is added.
  struct Case {
    std::size_t capacity;
    const char* start;
    std::string text;
    std::string expected;
  } cases[] = {
      {32, "", std::string(31, 'x'), std::string(31, 'x')},
      {32, "", std::string(32, 'x'), std::string(25, 'x') + "[...]"},
      {32, "0123456789", std::string(30, 'y'), "0123456789" + std::string(15, 'y') + "[...]"},
      {32, "0123456789abcdef", std::string(30, 'y'), "0123456789abcdef" + std::string(15, 'y')},
      {32, "0123456789abcdefghijklmnopqrstu", "z", "0123456789abcdefghijklmnopqrstu"},
  };
  for (const Case& c : cases) {
    // Larger than the tested capacity, so text written past 32 bytes shows as a wrong result and
    // does not run over the array.
    char field[64];
    std::strcpy(field, c.start);
    Core::BoundedAppend(field, c.capacity, c.text.c_str());
    EXPECT_EQ(std::string(field), c.expected) << c.capacity << " " << c.start;
  }
}

TEST(Exception, BoundsItsDescriptionAndPaths) {
  struct Case {
    std::string description;
    std::string expected;
  } cases[] = {
      {"", ""},
      {std::string(1023, 'd'), std::string(1023, 'd')},
      {std::string(1024, 'd'), std::string(1018, 'd') + "[...]"},
  };
  for (const Case& c : cases) {
    CException e(c.description.c_str(), false, nullptr, nullptr, 0);
    EXPECT_EQ(std::string(e.GetDescription()), c.expected);
  }
  CException e("x", false, nullptr, nullptr, 0);
  // The path field is shorter than the description: 122 + 5 = 127 characters and the terminator.
  e.SetMiniDumpFile(std::string(200, 'p').c_str());
  EXPECT_EQ(std::string(e.GetMiniDumpFile()), std::string(122, 'p') + "[...]");
}

TEST(Exception, WithoutTraceOrFileLogsTheShortNotice) {
  RecordingLogger logger;
  {
    KernelLoggerScope scope(&logger);
    // Nothing is thrown here; the constructor alone writes the log record. A null trace with the
    // flag false is replaced by a fixed note.
    CException e("broken", false, nullptr, nullptr, 0);
    EXPECT_STREQ(e.GetStackTrace(), "[StackTrace disabled in this error]");
    EXPECT_STREQ(e.GetMiniDumpFile(), "");
    EXPECT_FALSE(e.GetCriticalFlag());
    EXPECT_STREQ(e.GetName(), "Exception");

    CException traced("with text", false, "frame 1\nframe 2", "File.cpp", 12);
    EXPECT_STREQ(traced.GetStackTrace(), "frame 1\nframe 2");
  }
  ASSERT_EQ(logger.lines.size(), 2u);
  EXPECT_EQ(logger.lines[0], "Exception Thrown\n   - broken");
  EXPECT_EQ(logger.lines[1], "Exception Thrown [File: File.cpp, Line: 12\n   - with text");
  EXPECT_EQ(logger.types[0], ILogger::eMsgError);
}

TEST(Exception, VarnothErrorThrowsTheMessageUnchanged) {
  RecordingLogger logger;
  KernelLoggerScope scope(&logger);
  try {
    // The percent signs have no arguments behind them, so the message must be taken as plain text
    // and not as a format.
    CErrorHandler::VarnothError("100% broken %s %d", "Here.cpp", 42);
    FAIL() << "VarnothError returned";
  } catch (const CException& e) {
    EXPECT_STREQ(e.GetDescription(), "100% broken %s %d");
  }
  ASSERT_EQ(logger.lines.size(), 1u);
  EXPECT_EQ(logger.lines[0], "Exception Thrown [File: Here.cpp, Line: 42\n   - 100% broken %s %d");
}

namespace {
struct CountedException : CException {
  using CException::CException;
  // Inherited constructors do not include the base's copy constructor, so building from a plain
  // CException is declared by hand.
  explicit CountedException(const CException& other) : CException(other) {}
  Long Count() const { return GetRefCount(); }
};
}  // namespace

TEST(Exception, CopiesKeepTextsAndFlagButNotCounts) {
  RecordingLogger logger;
  KernelLoggerScope scope(&logger);
  CountedException a("first", false, "trace a", nullptr, 0);
  a.SetCriticalFlag(true);
  a.SetMiniDumpFile("Dumps/a.dmp");
  a.AddReference();

  // The source has been referenced twice by now, yet the copy starts with a count of its own, 1.
  CountedException copy(a);
  EXPECT_EQ(copy.Count(), 1);
  EXPECT_STREQ(copy.GetDescription(), "first");
  EXPECT_STREQ(copy.GetStackTrace(), "trace a");
  EXPECT_STREQ(copy.GetMiniDumpFile(), "Dumps/a.dmp");
  EXPECT_TRUE(copy.GetCriticalFlag());

  CountedException target("second", false, nullptr, nullptr, 0);
  target.AddReference();
  target.AddReference();
  // Assignment replaces texts and flag but leaves the target's count at 1 + 2 = 3, because its
  // holders are still there.
  target = a;
  EXPECT_EQ(target.Count(), 3);
  EXPECT_STREQ(target.GetDescription(), "first");
  EXPECT_TRUE(target.GetCriticalFlag());
  EXPECT_EQ(logger.lines.size(), 2u);  // copies never log
}

TEST(Exception, RefineDescriptionPutsContextInFront) {
  CException e("A", false, nullptr, nullptr, 0);
  e.RefineDescription("B");
  EXPECT_STREQ(e.GetDescription(), "B\nA");

  CException full(std::string(1000, 'o').c_str(), false, nullptr, nullptr, 0);
  // The new text and the line break take 101 of 1023 places. Of the 922 left, the append rule
  // keeps 922 - 6 = 916 old characters plus the marker.
  full.RefineDescription(std::string(100, 'n').c_str());
  std::string expected = std::string(100, 'n') + "\n" + std::string(916, 'o') + "[...]";
  EXPECT_EQ(std::string(full.GetDescription()), expected);
}
