// The console's own commands: ls, rm, Toggle, Iterate, CreateProperty, ExecLine and
// RegisterDirectory, as typed lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "ControlCenter.h"
#include "console/ConsoleFixture.h"

using namespace Varnoth;
using Varnoth::Core::CProperty;
using Lines = std::vector<std::string>;

namespace {

class ConsoleCommandTest : public ConsoleTest {
protected:
  void SetUp() override {
    // The base class has to run first, since config is used right after it.
    ConsoleTest::SetUp();
    // AddProperty takes the type from its argument, so the number is given as Long, and the text
    // below as std::string because a bare literal is neither.
    config->AddProperty("Test.iValue", Long{2}, CProperty::eNone);
    config->AddProperty("Test.fValue", 1.0f, CProperty::eNone);
    config->AddProperty("Test.bFlag", true, CProperty::eNone);
    config->AddProperty("Test.sText", std::string("text"), CProperty::eNone);
    config->AddProperty("Test.iLocked", Long{1}, CProperty::eReadOnly);
    config->AddProperty("Test.iSecret", Long{1}, CProperty::ePrivate);
  }
};

}  // namespace

TEST_F(ConsoleCommandTest, LsListsVisiblePropertiesAndSubDomainsOneLevelIn) {
  // Borrows the existing ExecScript command, so that the domain holds an entry with an object
  // behind it, which ls shows in another colour.
  config->AddProperty("Listed.Run", config->GetProperty("ExecScript").GetValue<ICommon*>(), CProperty::eNone);
  config->AddProperty("Listed.iValue", Long{1}, CProperty::eNone);
  config->AddProperty("Listed.iHidden", Long{1}, CProperty::eHidden);
  config->AddProperty("Listed.Inner.iValue", Long{1}, CProperty::eNone);
  // Drops whatever was logged so far, leaving only the output of the typed line.
  NewLines();
  Type("ls(Listed)");
  std::vector<LoggedLine> logged = NewLines();
  // The echo of the typed line, a heading, two properties, a second heading and one domain. The
  // hidden property and the value inside Inner are left out.
  ASSERT_EQ(logged.size(), 6u);
  EXPECT_EQ(logged[1].text, "Properties and Methods");
  EXPECT_EQ(logged[1].bars, 0);
  // The domain's own order decides between the two properties.
  const LoggedLine& run = logged[2].text == "Run" ? logged[2] : logged[3];
  const LoggedLine& value = logged[2].text == "Run" ? logged[3] : logged[2];
  EXPECT_EQ(run.text, "Run");
  EXPECT_EQ(run.color, kObjectGrey);
  EXPECT_EQ(value.text, "iValue");
  EXPECT_EQ(value.color, kListGrey);
  EXPECT_EQ(value.bars, 1);
  EXPECT_EQ(logged[4].text, "SubDomains");
  EXPECT_EQ(logged[4].color, kBlack);
  EXPECT_EQ(logged[5].text, "Inner");
  EXPECT_EQ(logged[5].color, kListGrey);
  EXPECT_EQ(logged[5].bars, 1);
}

TEST_F(ConsoleCommandTest, LsOfTheRootHidesTheCommandsAndEmptyOrMissingDomainsSaySo) {
  Lines root = Run("ls");
  EXPECT_EQ(root.front(), "Properties and Methods");
  for (const char* command : {"ExecScript", "ExecLine", "Toggle", "Iterate", "ls", "rm", "CreateProperty",
                              "RegisterDirectory"}) {
    // The count compares whole lines, so a longer name that merely contains a command's name does
    // not disturb it.
    EXPECT_EQ(std::count(root.begin(), root.end(), command), 0) << command;
  }
  EXPECT_NE(std::count(root.begin(), root.end(), "Kernel"), 0);

  config->AddProperty("Empty.Hidden.iValue", Long{1}, CProperty::eHidden);
  // The only property here is hidden, so the domain exists but is listed as empty, which differs
  // from the message for a domain that is missing.
  EXPECT_EQ(Run("ls(Empty.Hidden)"), (Lines{"Properties and Methods", "<empty>", "SubDomains", "<empty>"}));
  EXPECT_EQ(Run("ls(Nowhere.Deep)"), Lines{"Domain <Nowhere.Deep> doesn't exist"});
}

TEST_F(ConsoleCommandTest, RmRemovesWhatIsNeitherReadOnlyNorPrivate) {
  EXPECT_EQ(Run("rm"), Lines{"usage: rm <name of the property>"});
  EXPECT_EQ(Run("rm(Test.iMissing)"), Lines{"Property <Test.iMissing> doesn't exist"});
  // Read-only and private properties are refused with the same words, so the answer does not tell
  // which attribute was the reason.
  EXPECT_EQ(Run("rm(Test.iLocked)"), Lines{"Property <Test.iLocked> cannot be removed"});
  EXPECT_EQ(Run("rm(Test.iSecret)"), Lines{"Property <Test.iSecret> cannot be removed"});
  EXPECT_EQ(Run("rm(Test.iValue)"), Lines{"Removed Test.iValue"});
  EXPECT_FALSE(config->ExistProperty("Test.iValue"));
  EXPECT_EQ(Run("rm(ExecScript)"), Lines{"Removed ExecScript"});  // the commands are not protected
  EXPECT_FALSE(config->ExistProperty("ExecScript"));
}

TEST_F(ConsoleCommandTest, ToggleFlipsFlagsOnly) {
  EXPECT_EQ(Run("Toggle(Test.bFlag)"), Lines{"Test.bFlag = false"});
  EXPECT_FALSE(config->GetPropertyBool("Test.bFlag"));
  EXPECT_EQ(Run("Toggle(Test.iValue)"), Lines{"Property <Test.iValue> can't be toggled"});
  EXPECT_EQ(Run("Toggle(Test.bMissing)"), Lines{"Property <Test.bMissing> doesn't exist"});
  EXPECT_EQ(Run("Toggle"), Lines{"usage: Toggle(<property name>)"});
  // Exactly one name is accepted; with two, nothing is toggled and the usage line appears.
  EXPECT_EQ(Run("Toggle(Test.bFlag, Test.bFlag)"), Lines{"usage: Toggle(<property name>)"});
}

TEST_F(ConsoleCommandTest, ToggleAndIterateIgnoreTheAttributes) {
  // rm refuses properties with these attributes, but Toggle and Iterate change them.
  config->AddProperty("Test.bLocked", true, CProperty::ePrivate);
  EXPECT_EQ(Run("Toggle(Test.bLocked)"), Lines{"Test.bLocked = false"});
  EXPECT_EQ(Run("Iterate(Test.iLocked, 1, 5)"), Lines{"Test.iLocked = 5"});
}

TEST_F(ConsoleCommandTest, IterateStepsToTheNextValueOfTheList) {
  // Tried with the list 1, 2, 4: 2 steps to 4, the last value 4 wraps round to 1, and 3, which is
  // not in the list, starts again at 1.
  struct Case {
    Long before;
    Long after;
  } integers[] = {{2, 4}, {4, 1}, {3, 1}, {1, 2}};
  for (const Case& c : integers) {
    config->SetPropertyInt32("Test.iValue", c.before);
    EXPECT_EQ(Run("Iterate(Test.iValue, 1, 2, 4)"), Lines{"Test.iValue = " + std::to_string(c.after)});
    EXPECT_EQ(config->GetPropertyInt32("Test.iValue"), c.after);
  }
  config->SetPropertyInt32("Test.iValue", 2);
  // The list is cut to 1, 2, 3 before the search, so the current 2 matches the second entry and
  // steps to 3.
  EXPECT_EQ(Run("Iterate(Test.iValue, 1.9, 2.7, 3)"), Lines{"Test.iValue = 3"});  // truncated toward zero

  // The float starts at 1.0, the last entry, so it wraps to 0.5 and the second call brings it
  // back. Floats are printed with three decimals.
  EXPECT_EQ(Run("Iterate(Test.fValue, 0.5, 1.0)"), Lines{"Test.fValue = 0.500"});
  EXPECT_EQ(Run("Iterate(Test.fValue, 0.5, 1.0)"), Lines{"Test.fValue = 1.000"});
  // The flag turns false although neither listed value is zero.
  EXPECT_EQ(Run("Iterate(Test.bFlag, 1, 2)"), Lines{"Test.bFlag = false"});
  EXPECT_EQ(Run("Iterate(Test.sText, 1, 2)"), Lines{"Property <Test.sText> can't be iterated"});
  EXPECT_EQ(Run("Iterate(Test.iMissing, 1)"), Lines{"Property <Test.iMissing> doesn't exist"});
  EXPECT_EQ(Run("Iterate(Test.iValue)"), Lines{"usage: Iterate(<property name>, <list of values>)"});
}

TEST_F(ConsoleCommandTest, CreatePropertyMakesEachTypeWithOrWithoutAValue) {
  // Success prints nothing, and the type word is accepted in capitals, mixed or small letters.
  EXPECT_EQ(Run("CreateProperty(INT32, Made.iSeven, 7)"), Lines{});
  EXPECT_EQ(Run("CreateProperty(Float, Made.fHalf, 0.5)"), Lines{});
  // The quotes keep the blank inside one argument and are not part of the stored value.
  EXPECT_EQ(Run("CreateProperty(string, Made.sWords, \"two words\")"), Lines{});
  EXPECT_EQ(Run("CreateProperty(bool, Made.bOn, true)"), Lines{});
  // Without a value, a number starts at 0 and a string starts empty.
  EXPECT_EQ(Run("CreateProperty(int32, Made.iZero)"), Lines{});
  EXPECT_EQ(Run("CreateProperty(string, Made.sEmpty)"), Lines{});
  EXPECT_EQ(config->GetPropertyInt32("Made.iSeven"), 7);
  EXPECT_EQ(config->GetPropertyFloat("Made.fHalf"), 0.5f);
  EXPECT_EQ(config->GetPropertyString("Made.sWords"), "two words");
  EXPECT_TRUE(config->GetPropertyBool("Made.bOn"));
  EXPECT_EQ(config->GetPropertyInt32("Made.iZero"), 0);
  EXPECT_EQ(config->GetPropertyString("Made.sEmpty"), "");
  EXPECT_EQ(config->GetProperty("Made.iSeven").GetAttributes(), CProperty::eNone);
}

TEST_F(ConsoleCommandTest, CreatePropertyRefusesDuplicatesUnknownTypesAndMissingNames) {
  Run("CreateProperty(int32, Made.iSeven, 7)");
  // The name alone decides: asking for another type does not replace the property, and the 7 is
  // still there at the end.
  Lines again = Run("CreateProperty(float, Made.iSeven, 1.5)");
  ASSERT_GE(again.size(), 3u);  // the description may take more than one line
  EXPECT_EQ(again.front(), "Can't create property <Made.iSeven>");
  EXPECT_EQ(again[1].rfind("Error description: ", 0), 0u) << again[1];
  // The report closes with an empty line, so the reason itself is the last line but one.
  EXPECT_NE(again[again.size() - 2].find("iSeven property already exists"), std::string::npos);
  EXPECT_EQ(again.back(), "");
  EXPECT_EQ(config->GetPropertyInt32("Made.iSeven"), 7);

  EXPECT_EQ(Run("CreateProperty(double, Made.dValue, 1)"), Lines{"Type <double> isn't defined"});
  EXPECT_EQ(Run("CreateProperty(int32)"),
            (Lines{"usage: CreateProperty(<property type>, <property name>) or",
                   "       CreateProperty(<property type>, <property name>, <property value>)"}));
  // Domain Made exists thanks to iSeven, so the pointer can be used here; the refused type left no
  // property behind.
  EXPECT_EQ(config->FindSubDomain("Made")->ExistProperty("dValue"), false);
}

TEST_F(ConsoleCommandTest, ExecLineRunsItsLineWithoutEchoAndReportsAFailure) {
  NewLines();
  // The outer quotes make the whole assignment a single argument, which ExecLine then runs as a
  // line of its own.
  Type("ExecLine(\"Test.iValue = 7\")");
  std::vector<LoggedLine> logged = NewLines();
  ASSERT_EQ(logged.size(), 1u);  // only the typed line's own echo
  EXPECT_EQ(config->GetPropertyInt32("Test.iValue"), 7);

  // The inner line is well formed, but its value is not a boolean, so the failure arises only
  // while it runs.
  Lines failed = Run("ExecLine(\"Test.bFlag = maybe\")");
  ASSERT_EQ(failed.size(), 3u);
  EXPECT_EQ(failed[0], "Can't execute line Test.bFlag = maybe");
  EXPECT_NE(failed[1].find("Boolean value <maybe> doesn't exist"), std::string::npos);

  // Unquoted words come back joined by commas.
  EXPECT_EQ(Run("ExecLine(Test.iValue, =, 3)"), Lines{"usage: <property name> = <value>"});
  // An empty line is accepted and does nothing.
  EXPECT_EQ(Run("ExecLine()"), Lines{});
  Type("Test.iValue = 9");  // the echo is on again
  // Up brings back the line typed last, so typed lines still reach the history after the failed
  // ExecLine calls above.
  Press(ToolKey::Up);
  EXPECT_EQ(Input(), "Test.iValue = 9");
}

TEST_F(ConsoleCommandTest, RegisterDirectoryTakesOnlyFoldersBelowTheCurrentOne) {
  // Covers a leading slash of either kind, a drive letter, and ".." at the start, in the middle
  // and alone. "a\..\b" would end up below the current folder, yet it is refused as well: the ".."
  // itself is what counts.
  for (const char* refused : {"/tmp", "\\tmp", "C:/Plugins", "../Plugins", "Plugins/../../x", "a\\..\\b", ".."}) {
    EXPECT_EQ(Run(std::string("RegisterDirectory(\"") + refused + "\")"),
              Lines{std::string("Directory <") + refused + "> refused"})
        << refused;
  }
  // A folder below is handed to the kernel, which reports a missing one.
  Lines missing = Run("RegisterDirectory(NoSuchFolder)");
  ASSERT_EQ(missing.size(), 3u);
  // The name passed the check, so this error comes from trying to enter the folder; the middle
  // line carries its description.
  EXPECT_NE(missing[1].find("Can't SetCurrentDirectory to NoSuchFolder"), std::string::npos) << missing[1];
  // Without an argument the command stays silent, while rm, Toggle, Iterate and CreateProperty
  // print their usage.
  EXPECT_EQ(Run("RegisterDirectory"), Lines{});
}
