// The line interpreter: comments, assignments, shown values and command objects, with the
// attribute rules and every message as the user reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "ControlCenter.h"
#include "ErrorHandler.h"
#include "console/ConsoleFixture.h"

using namespace Varnoth;
using Varnoth::Core::CException;
using Varnoth::Core::CProperty;
using Lines = std::vector<std::string>;

namespace {

// A command object that keeps every line it is given.
class CRecordingCommand : public CObject<CBaseObject, ICommand> {
public:
  const char* GetName() override { return "RecordingCommand"; }
  // The line is recorded before the throw, so a critical run still shows what it was given. The
  // critical flag is set on the exception itself, and a case turns it on through the critical
  // member.
  void Exec(const char* line) override {
    lines.emplace_back(line);
    if (critical) {
      CException failure("the machine fault", false, nullptr, __FILE__, __LINE__);
      failure.SetCriticalFlag(true);
      throw failure;
    }
  }
  std::vector<std::string> lines;
  bool critical = false;
};

// An object that is no command.
class CPlainObject : public CBaseObject {
public:
  const char* GetName() override { return "PlainObject"; }
};

// Gives each case fresh properties, covering every value type and attribute the interpreter must
// tell apart. The command, the plain object and the handle are members because the properties
// refer to them by address, so they must stay alive while a case types lines.
class InterpreterTest : public ConsoleTest {
protected:
  void SetUp() override {
    // The base set-up runs first because config belongs to the base fixture and is used straight
    // away.
    ConsoleTest::SetUp();
    config->AddProperty("Test.iValue", Long{1}, CProperty::eNone);
    config->AddProperty("Test.fValue", 1.0f, CProperty::eNone);
    config->AddProperty("Test.bFlag", true, CProperty::eNone);
    config->AddProperty("Test.sText", std::string("old"), CProperty::eNone);
    config->AddProperty("Test.iLocked", Long{1}, CProperty::eReadOnly);
    config->AddProperty("Test.iSecret", Long{2}, CProperty::ePrivate);
    config->AddProperty("Test.iHidden", Long{3}, CProperty::eHidden);
    // The cast goes through ICommand first, which picks the ICommon reached through that
    // interface. The property is then stored as ICommon*, the type the object properties are read
    // back with.
    config->AddProperty("Fake.Deep.Run", static_cast<ICommon*>(static_cast<ICommand*>(&command)), CProperty::eNone);
    config->AddProperty("Fake.Secret", static_cast<ICommon*>(static_cast<ICommand*>(&command)), CProperty::ePrivate);
    config->AddProperty("Fake.Plain", static_cast<ICommon*>(&plain), CProperty::eNone);
    // Registers the address of a void* variable. This type has no text form, which the case on
    // failing lines relies on.
    config->AddPropertyPointer("Fake.pHandle", &handle, CProperty::eNone);
  }

  CRecordingCommand command;
  CPlainObject plain;
  void* handle = nullptr;
};

}  // namespace

TEST_F(InterpreterTest, CommentsAndEmptyLinesAreEchoedAndDoNothingElse) {
  for (const char* line : {"# Test.iValue = 9", "   #Test.iValue = 9", "#", ""}) {
    // Drops whatever was logged earlier, so the count below covers this line alone.
    NewLines();
    Type(line);
    std::vector<LoggedLine> logged = NewLines();
    ASSERT_EQ(logged.size(), 1u) << line;
    EXPECT_EQ(logged[0].text, Echo(line));
    EXPECT_EQ(logged[0].color, kBlack);
    // Comments and empty lines enter the history too. After the last case an unrecorded empty line
    // would bring back "#" instead.
    Press(ToolKey::Up);
    EXPECT_EQ(Input(), line);
    Press(ToolKey::Other);
    // The recalled line still stands in the input, so it is emptied before the next case types.
    window->SetText(controls.input, "");
  }
  EXPECT_EQ(config->GetPropertyInt32("Test.iValue"), 1);
}

TEST_F(InterpreterTest, AssignmentsSetEachTypeSilently) {
  EXPECT_EQ(Run("Test.iValue = 42"), Lines{});
  EXPECT_EQ(Run("Test.fValue = 2.5"), Lines{});
  EXPECT_EQ(Run("Test.bFlag = false"), Lines{});
  // The value is everything after the equals sign and its blank, so the inner blank survives.
  EXPECT_EQ(Run("Test.sText = two words"), Lines{});
  EXPECT_EQ(config->GetPropertyInt32("Test.iValue"), 42);
  // 2.5 has an exact binary form, so comparing floats for equality is sound here.
  EXPECT_EQ(config->GetPropertyFloat("Test.fValue"), 2.5f);
  EXPECT_FALSE(config->GetPropertyBool("Test.bFlag"));
  EXPECT_EQ(config->GetPropertyString("Test.sText"), "two words");
}

TEST_F(InterpreterTest, ShowingAPropertyLogsItsNameAndValue) {
  // The reply uses only the last component of the key: Kernel.sVersion answers as sVersion. Empty
  // parentheses still show the value, floats get six decimals, and a hidden property answers when
  // asked by name.
  struct Case {
    const char* line;
    const char* reply;
  } cases[] = {{"Kernel.sVersion", "sVersion = 0.25.711"},
               {"Test.iValue", "iValue = 1"},
               {"Test.fValue()", "fValue = 1.000000"},
               {"Test.bFlag", "bFlag = true"},
               {"Test.iLocked", "iLocked = 1"},  // read-only values may be shown
               {"Test.iHidden", "iHidden = 3"}};
  for (const Case& c : cases) {
    NewLines();
    Type(c.line);
    std::vector<LoggedLine> logged = NewLines();
    // The first line is the echo of what was typed, the second is the reply.
    ASSERT_EQ(logged.size(), 2u) << c.line;
    EXPECT_EQ(logged[1].text, c.reply);
    EXPECT_EQ(logged[1].color, kBlack);
    EXPECT_EQ(logged[1].bars, 0);
  }
}

TEST_F(InterpreterTest, ACommandObjectIsGivenTheKeysLastComponentAndTheArguments) {
  // What the command receives is the last component, a blank and the text between the parentheses.
  // With no arguments the blank goes too. Text after the closing parenthesis is dropped, and
  // without one the rest of the line counts as the argument.
  struct Case {
    const char* line;
    const char* passed;
  } cases[] = {{"Fake.Deep.Run(a, b)", "Run a, b"},
               {"Fake.Deep.Run (x)", "Run x"},  // one blank before the parenthesis
               {"Fake.Deep.Run", "Run"},
               {"Fake.Deep.Run()", "Run"},
               {"Fake.Deep.Run(a) and more", "Run a"},
               {"Fake.Deep.Run(unclosed", "Run unclosed"}};
  for (const Case& c : cases) {
    command.lines.clear();
    EXPECT_EQ(Run(c.line), Lines{}) << c.line;
    EXPECT_EQ(command.lines, Lines{c.passed}) << c.line;
  }
}

TEST_F(InterpreterTest, ErrorsAndUsageAreLoggedInRedWithTheKeyAsTyped) {
  // An assignment needs a blank on both sides of the equals sign and a value after it. "x=5" has
  // no blank, so all of it is taken as one key. A private property gives two different messages:
  // assigning says it cannot be set, naming it alone says it cannot be executed.
  struct Case {
    const char* line;
    const char* reply;
  } cases[] = {
      {"x=5", "Property <x=5> doesn't exist"},
      {"x 5", "usage: <property name> = <value>"},
      {"Test.iValue =5", "usage: <property name> = <value>"},
      {"Test.iValue =", "usage: <property name> = <value>"},
      {"Test.iValue = ", "usage: <property name> = <value>"},
      {"Fake.Deep.Run  (x)", "usage: <property name> = <value>"},  // two blanks make an assignment
      {"Test.iMissing = 4", "Property <Test.iMissing> doesn't exist"},
      {"Missing.Domain.Run(a)", "Property <Missing.Domain.Run> doesn't exist"},
      {"Test.iLocked = 5", "Property <Test.iLocked> cannot be set"},
      {"Test.iSecret = 5", "Property <Test.iSecret> cannot be set"},
      {"Test.iSecret", "Command <Test.iSecret> is private and cannot be executed"},
      {"Fake.Secret(a)", "Command <Fake.Secret> is private and cannot be executed"},
      {"Fake.Plain", "Property <Fake.Plain> cannot be executed"},
  };
  for (const Case& c : cases) {
    NewLines();
    Type(c.line);
    std::vector<LoggedLine> logged = NewLines();
    ASSERT_EQ(logged.size(), 2u) << c.line;
    EXPECT_EQ(logged[1].text, c.reply) << c.line;
    EXPECT_EQ(logged[1].color, kRed) << c.line;
  }
  EXPECT_EQ(config->GetPropertyInt32("Test.iLocked"), 1);
  EXPECT_EQ(config->GetPropertyInt32("Test.iSecret"), 2);
  // Neither the private key nor the line with two blanks may have reached the command object.
  EXPECT_TRUE(command.lines.empty());
}

TEST_F(InterpreterTest, AFailingLineIsReportedWithItsErrorAndChangesNothing) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {{"Test.bFlag = no", "Boolean value <no> doesn't exist"},
               {"Fake.pHandle", "Can't convert type <void*> to String"},
               {"Test.Cmd(x)", "Unknown command: Cmd x"}};
  // Registers the console's own script command under a second key. It is handed the last component
  // and the argument, "Cmd x", and rejects that name itself, so the error comes from inside a
  // command rather than from the lookup.
  config->AddProperty("Test.Cmd", config->GetProperty("ExecScript").GetValue<ICommon*>(), CProperty::eNone);
  for (const Case& c : cases) {
    Lines replies = Run(c.line);
    ASSERT_EQ(replies.size(), 3u) << c.line;
    EXPECT_EQ(replies[0], std::string("Can't execute line <") + c.line + ">");
    EXPECT_EQ(replies[1].rfind("Error description: ", 0), 0u) << replies[1];
    // Only a part is searched for, as the description may hold more than the message.
    EXPECT_NE(replies[1].find(c.error), std::string::npos) << replies[1];
    EXPECT_EQ(replies[2], "");
  }
  EXPECT_TRUE(config->GetPropertyBool("Test.bFlag"));
}

TEST_F(InterpreterTest, ACriticalFailureIsReportedAndThenGoesOn) {
  command.critical = true;
  NewLines();
  window->TypeText(controls.input, "Fake.Deep.Run");
  // The line is sent by hand because the exception is expected to come out of the key press
  // itself. The report is read afterwards, which shows it was logged before the exception went on.
  try {
    Press(ToolKey::Return);
    ADD_FAILURE() << "the critical failure was absorbed";
  } catch (const CException& failure) {
    EXPECT_TRUE(failure.GetCriticalFlag());
  }
  EXPECT_EQ(Replies(), (Lines{"Can't execute line <Fake.Deep.Run>", "Error description: the machine fault", ""}));
}

TEST_F(InterpreterTest, TheEchoKeepsAtMost269Characters) {
  // The prompt with its leading newline takes 11 characters. A line of 257 plus a closing newline
  // gives 11 + 257 + 1 = 269. At 258 the newline no longer fits. At 300 the line is cut to 252,
  // and "[...]" and a newline fill it up: 11 + 252 + 5 + 1 = 269.
  struct Case {
    std::size_t length;
    std::string echoed;
  } cases[] = {{257, "#" + std::string(256, 'a') + "\n"},
               {258, "#" + std::string(257, 'a')},
               {300, "#" + std::string(251, 'a') + "[...]\n"}};
  for (const Case& c : cases) {
    // The leading # makes the line a comment, so the echo is all that gets logged at any length.
    std::string line = "#" + std::string(c.length - 1, 'a');
    NewLines();
    Type(line);
    std::vector<LoggedLine> logged = NewLines();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].text, "\nVarnoth_$ " + c.echoed) << c.length;
  }
}
