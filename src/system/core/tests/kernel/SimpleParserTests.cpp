/*
 * Checks how a command line or a text file is cut into a command index and a list of parameters,
 * and how those parameters convert to numbers and booleans. Line tests give the parser a list of
 * command words, a line and optional separators; file tests hand it an in-memory file, where each
 * non-empty line is one parameter. Errors are compared by their message text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "support/ErrorText.h"
#include "support/MemoryFile.h"
#include "SimpleParser.h"

using namespace Varnoth;
using Varnoth::Core::CException;

namespace {

std::vector<std::string> Params(const CSimpleParser& parser) {
  std::vector<std::string> params;
  for (Long i = 0; i < parser.GetNumParams(); ++i) params.emplace_back(parser.GetParam(i));
  return params;
}

// Null separators select the default set, which includes blanks, tabs, commas and line ends. An
// index of -1 means that no command word was looked for.
struct LineCase {
  const char* commands;
  const char* line;
  const char* separators;
  Long commandIndex;
  std::vector<std::string> params;
};

TEST(SimpleParserTest, SplitsLinesIntoCommandAndParameters) {
  // Runs of separators count as one, so "a, b ,,c" gives three parameters, while an empty pair of
  // quotes does give an empty one. Custom separators replace the defaults: with ";" the blank in
  // "a b" stays.
  const LineCase cases[] = {
      {"Dump", "Dump a,b", nullptr, 0, {"a", "b"}},
      {"ls rm Dump", "  rm\tx ,, y\r\n", nullptr, 1, {"x", "y"}},
      {"Dump", "Dump", nullptr, 0, {}},
      // Quotes keep blanks and commas together and are dropped, also inside a word.
      {"Dump", "Dump \"a b, c\" d", nullptr, 0, {"a b, c", "d"}},
      {"Dump", "Dump x\"y z\"w", nullptr, 0, {"xy zw"}},
      {"Dump", "Dump \"\"", nullptr, 0, {""}},
      // An unmatched quote runs to the end of the line; a line end inside quotes ends the token.
      {"Dump", "Dump a \"open to the end, still", nullptr, 0, {"a", "open to the end, still"}},
      {"Dump", "Dump \"first line\nsecond", nullptr, 0, {"first line", "second"}},
      // Without command words every token is a parameter.
      {"", "a, b ,,c", nullptr, -1, {"a", "b", "c"}},
      {"Dump", "Dump;a b;;c", ";", 0, {"a b", "c"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    CSimpleParser parser(c.commands, c.line, c.separators);
    EXPECT_EQ(parser.m_commandIndex, c.commandIndex);
    EXPECT_EQ(Params(parser), c.params);
  }
}

TEST(SimpleParserTest, AFirstWordOutsideTheCommandWordsRaisesWithTheWholeLine) {
  // Matching is case-sensitive, so "dump" is not "Dump". An empty line has no first word and
  // raises too.
  EXPECT_EQ(ErrorOf([] { CSimpleParser("Dump Show", "dump a b", nullptr); }), "Unknown command: dump a b");
  EXPECT_EQ(ErrorOf([] { CSimpleParser("Dump Show", "", nullptr); }), "Unknown command: ");
}

TEST(SimpleParserTest, ConvertsParametersAndAnswersOutOfRangeIndexes) {
  CSimpleParser parser("Set", "Set 42abc abc -17 99999999999 -99999999999 2.5 true True", nullptr);
  struct Case {
    Long index;
    Long asInt;
    float asFloat;
    bool asBool;
  };
  // Index 0 is the first word after the command. Numbers are read as far as they go, so "42abc"
  // gives 42 and "2.5" gives the integer 2; text without digits gives 0. Only the exact word
  // "true" is true.
  const Case cases[] = {
      {0, 42, 42.0f, false},
      {1, 0, 0.0f, false},
      {2, -17, -17.0f, false},
      {3, 0x7FFFFFFF, 99999999999.0f, false},  // beyond 32 bits: clamped
      {4, -0x7FFFFFFF - 1, -99999999999.0f, false},
      {5, 2, 2.5f, false},
      {6, 0, 0.0f, true},
      {7, 0, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(parser.GetIntParam(c.index), c.asInt);
    EXPECT_EQ(parser.GetFloatParam(c.index), c.asFloat);
    EXPECT_EQ(parser.GetBoolParam(c.index), c.asBool);
  }
  // The line has eight parameters, 0 to 7, so 8 is the first index past the end. The integer
  // answer equals the clamped value of index 3; only the null from GetParam tells the two apart.
  for (Long outside : {-1, 8, 100}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(parser.GetParam(outside), nullptr);
    EXPECT_EQ(parser.GetIntParam(outside), 0x7FFFFFFF);
    EXPECT_EQ(parser.GetFloatParam(outside), HUGE_VALF);
    EXPECT_FALSE(parser.GetBoolParam(outside));
  }
}

TEST(SimpleParserTest, AFileGivesOneParameterPerNonEmptyLine) {
  struct Case {
    const char* contents;
    std::vector<std::string> params;
  };
  const Case cases[] = {
      {"first\n\nthird\n", {"first", "third"}},
      {"a\r\nb", {"a", "b"}},
      {"say \"hi, there\"\n", {"say \"hi, there\""}},  // quotes mean nothing in a file
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    CMemoryFile file(c.contents);
    CSimpleParser parser(&file);
    EXPECT_EQ(parser.m_commandIndex, -1);
    EXPECT_EQ(Params(parser), c.params);
  }
}

TEST(SimpleParserTest, AShortReadKeepsOnlyTheBytesThatArrived) {
  // The text is 11 bytes long, far below the 4096 given with it; nothing beyond the text may turn
  // up as a parameter.
  CMemoryFile file("alpha\nbeta\n", 4096);
  CSimpleParser parser(&file);
  EXPECT_EQ(Params(parser), (std::vector<std::string>{"alpha", "beta"}));
}

TEST(SimpleParserTest, ANullFileRaises) {
  // The cast gives the null a type, which selects the constructor that takes a file.
  EXPECT_EQ(ErrorOf([] { CSimpleParser(static_cast<FileSystem::IFile*>(nullptr)); }), "A file should be provided");
}

}  // namespace
