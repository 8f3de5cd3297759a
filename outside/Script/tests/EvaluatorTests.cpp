// Message sends typed as text: what they reach, what stays between runs, and the errors of texts that
// must run nothing.
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "ScriptTestSupport.h"
#include "IFile.h"
#include "SendParser.h"
#include "Reflection.h"
#include "SerializationManager.h"

using namespace Varnoth;

namespace {

class ScriptEvaluatorTest : public ScriptTest {
protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ASSERT_TRUE(LoadRecorder());
    engine->Start();
    // Drops whatever loading and starting recorded, so a test compares only the sends of its own
    // texts.
    record->sends.clear();
  }
  // "" when the text ran, else the error.
  std::string Run(const std::string& text) {
    std::string error;
    bool ran = engine->Execute(text.c_str(), nullptr, error);
    // The returned flag and the error text must agree: a run that fails without a message, or
    // succeeds with one, fails the test here whatever the caller checks.
    EXPECT_EQ(ran, error.empty()) << text;
    return error;
  }
};

}  // namespace

TEST_F(ScriptEvaluatorTest, SendsReachTheScriptClassesWithTheirArguments) {
  struct Row {
    std::string text;
    std::vector<std::string> sends;
  };
  // The expected lists also fix the order of evaluation. In the at:put: row the binary send binds
  // tighter than the keyword, so Recorder + 2 runs first and answers 2, echo: answers that 2, and
  // at:put: comes last with 1 and 2. In the row after it the receiver's two sends are recorded
  // before the argument's.
  const Row rows[] = {
      {"(Recorder current).", {"RecorderClass current"}},
      {"Recorder current", {"RecorderClass current"}},
      {"  Recorder\n\tcurrent  current .", {"RecorderClass current", "RecorderClass current"}},
      {"Recorder echo: 42.", {"RecorderClass echo: 42"}},
      {"Recorder echo: -3.5e2", {"RecorderClass echo: -350.000000"}},
      {"Recorder echo: 'it''s'.", {"RecorderClass echo: 'it's'"}},
      {"Recorder echo: #eModeBinary.", {"RecorderClass echo: 'eModeBinary'"}},
      {"Recorder echo: true. Recorder echo: false. Recorder echo: nil", {"RecorderClass echo: true", "RecorderClass echo: false", "RecorderClass echo: nil"}},
      {"Recorder at: 1 put: (Recorder echo: Recorder + 2)", {"RecorderClass + 2", "RecorderClass echo: 2", "RecorderClass at:put: 1 2"}},
      {"(((Recorder current) current) echo: (Recorder + 5))", {"RecorderClass current", "RecorderClass current", "RecorderClass + 5", "RecorderClass echo: 5"}},
      {"\"a comment\" Recorder current.", {"RecorderClass current"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    record->sends.clear();
    EXPECT_EQ(Run(row.text), "");
    EXPECT_EQ(record->sends, row.sends);
  }
}

TEST_F(ScriptEvaluatorTest, AssignedNamesStayForLaterRunsAndGlobalsAreNames) {
  EXPECT_EQ(Run("app := Recorder current."), "");
  EXPECT_EQ(Run("app echo: 7. other := app."), "");
  EXPECT_EQ(Run("other current"), "");
  // The record is not cleared between the three runs, so this one list covers them all. The last
  // entry shows that other was bound to the object app held, not to the name.
  EXPECT_EQ(record->sends, (std::vector<std::string>{"RecorderClass current", "RecorderClass echo: 7", "RecorderClass current"}));
  ICommon* side = nullptr;
  {
    // The class side itself, published as a global.
    CTestProxy probe(engine, 9100);
    probe.Start();
    EXPECT_EQ(probe.Invoke(10, 1), Core::eInvokeRan);  // "proxy": any object will do as a global
    side = probe.Pop<ICommon*>(1);
    EXPECT_TRUE(engine->AddGlobal("theProxy", side));
    EXPECT_EQ(Run("theProxy foo"), "1:10: a TestProxy does not understand #foo");
    // The global is removed while the probe that supplied the object still exists, since the probe
    // ends with this block.
    EXPECT_TRUE(engine->RemoveGlobal("theProxy"));
  }
}

// A minus right before digits is the number's sign wherever no operand ends right before it, and
// a binary minus after an operand.
TEST_F(ScriptEvaluatorTest, AMinusIsASignWhereNoOperandEndsBeforeIt) {
  struct Row {
    std::string text;
    std::vector<std::string> sends;
    std::string error;
  };
  // Spaces before the minus do not matter, only what ends there: Recorder -2 and Recorder-2 are
  // both binary sends of 2, while in Recorder--2 the first minus is the send and the second the
  // sign. A period ends the operand, so -4 on the next line is a number. In the last row a space
  // parts the minus from the digits, so it is no sign and nothing can start with it.
  const Row rows[] = {
      {"x := -5. Recorder echo: x", {"RecorderClass echo: -5"}, ""},
      {"x:=-5. Recorder echo: x", {"RecorderClass echo: -5"}, ""},
      {"y := (-5). Recorder echo: y", {"RecorderClass echo: -5"}, ""},
      {"Recorder echo: (-5)", {"RecorderClass echo: -5"}, ""},
      {"Recorder echo:-3", {"RecorderClass echo: -3"}, ""},
      {"Recorder echo: 1.\n-4", {"RecorderClass echo: 1"}, ""},
      {"-2.5e-1. Recorder echo: -2.5e-1", {"RecorderClass echo: -0.250000"}, ""},
      {"Recorder - -2", {"RecorderClass - -2"}, ""},
      {"Recorder--2", {"RecorderClass - -2"}, ""},
      {"Recorder+-2", {"RecorderClass + -2"}, ""},
      {"Recorder -2", {"RecorderClass - 2"}, ""},
      {"Recorder-2", {"RecorderClass - 2"}, ""},
      {"(Recorder current)-2", {"RecorderClass current", "RecorderClass - 2"}, ""},
      {"3 - -2", {}, "1:3: 3 does not understand #-"},
      {"Recorder echo: 2-1", {}, "1:17: 2 does not understand #-"},
      {"Recorder echo: - 5", {}, "1:16: expected an expression"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    record->sends.clear();
    EXPECT_EQ(Run(row.text), row.error);
    EXPECT_EQ(record->sends, row.sends);
  }
}

TEST_F(ScriptEvaluatorTest, RunErrorsSayWhereAndWhat) {
  struct Row {
    std::string text;
    std::string error;
  };
  const Row rows[] = {
      {"Nobody current", "1:1: unknown name 'Nobody'"},
      {"Recorder current.\n  Recorder fly", "2:12: a RecorderClass does not understand #fly"},
      {"Recorder echo: 1 with: 2", "1:10: a RecorderClass does not understand #echo:with:"},
      {"Recorder fail", "1:10: boom from the class side"},
      {"nil foo", "1:5: nil does not understand #foo"},
      {"3 + 4", "1:3: 3 does not understand #+"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Run(row.text), row.error);
  }
}

TEST_F(ScriptEvaluatorTest, CompileReportsTheFirstProblemWithItsPosition) {
  struct Row {
    std::string text;
    std::string error;  // "" when it compiles
  };
  // Where something is missing at the end, the column is one past the last character: the first
  // text has 17 characters, so the error is at 18. An unterminated text is reported at its opening
  // quote instead. Recorder current Recorder compiles because the last word is read as one more
  // unary send, and names are not looked up until the text runs.
  const Row rows[] = {
      {"(Recorder current", "1:18: expected ')'"},
      {"Recorder echo: 'abc", "1:16: unterminated text"},
      {"x := .", "1:6: expected an expression"},
      {"Recorder current.\n  Recorder )", "2:12: expected '.' after a statement"},
      {"Recorder current Recorder", ""},
      {"Recorder $", "1:10: unexpected character '$'"},
      {"Recorder echo:", "1:15: expected an expression before the end"},
      {"Unknown names compile.", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const std::vector<std::string>* errors = engine->Compile("test", row.text.c_str());
    if (row.error.empty()) {
      EXPECT_TRUE(errors->empty());
    } else {
      // Stops the test when the list is empty, since front() on an empty vector is undefined.
      ASSERT_EQ(errors->size(), 1u);
      EXPECT_EQ(errors->front(), row.error);
    }
  }
  EXPECT_TRUE(record->sends.empty()) << "compiling runs nothing";
}

TEST_F(ScriptEvaluatorTest, LinesThatMustFailMakeNoCall) {
  // The innermost part is a valid send that would be recorded if evaluation began, so an empty
  // record shows the text was refused before any of it ran. The long chain below works the same
  // way from its first send.
  const std::string deep = std::string(10000, '(') + "Recorder current" + std::string(10000, ')');
  std::string longChain = "Recorder";
  for (int i = 0; i < 20000; ++i) longChain += " current";
  // The lines fail at different stages: some do not parse, some go beyond the depth limit, and
  // others parse but name a method or argument that does not fit. The last one gives its length,
  // 18, so that the string keeps the zero byte in its middle. Run hands over a C string, which
  // ends at that byte, leaving echo: without an argument.
  const std::string lines[] = {
      "CKernel exec: 'Log'",
      "CKernel getInstance existFile: 'a'",
      "CKernel getInstance existFile: 3",
      "CVirtualFileSystem new",
      "nil foo",
      deep,
      longChain,
      std::string(50000, '-') + "1",
      "Recorder echo: ",
      "'",
      "#",
      "\"",
      std::string("Recorder echo: \0 1", 18),
  };
  for (const std::string& line : lines) {
    // Only the first 40 characters go into the trace, as the chain alone is 160,008 characters
    // long.
    SCOPED_TRACE(line.substr(0, 40));
    EXPECT_NE(Run(line), "");
    // Nothing clears the record inside the loop, so a send made by an earlier line would show up
    // here too.
    EXPECT_TRUE(record->sends.empty());
  }
}

namespace {

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

}  // namespace

// Each send, assignment and pair of parentheses is one level of an expression, and one limit holds
// for them all: an expression at the limit compiles, one level more is refused where it goes over.
TEST_F(ScriptEvaluatorTest, OneDepthLimitHoldsForEveryWayAnExpressionDeepens) {
  const int limit = Script::maxExpressionDepth;
  struct Kind {
    const char* what;
    std::function<std::string(int depth)> text;
    std::function<std::size_t(const std::string& tooDeep)> column;  // where the error is
  };
  // Each text function must give a depth of exactly n, for the test uses both the limit and one
  // more. The name Recorder is itself one level, hence the n - 1. The column functions add 1
  // because find counts from 0 and columns from 1. The place differs by kind: the innermost
  // parenthesis or assignment, the last send of a chain, but the outermost echo: for nested
  // keyword sends.
  const Kind kinds[] = {
      {"parentheses", [](int n) { return std::string(n - 1, '(') + "Recorder" + std::string(n - 1, ')'); },
       [](const std::string& t) { return t.rfind('(') + 1; }},
      {"a chain of unary sends", [](int n) { return "Recorder" + Repeat(" current", n - 1); },
       [](const std::string& t) { return t.rfind("current") + 1; }},
      {"a chain of binary sends", [](int n) { return "Recorder" + Repeat(" + 1", n - 1); },
       [](const std::string& t) { return t.rfind('+') + 1; }},
      {"keyword sends in each other's arguments",
       [](int n) {
         // One round of nesting adds two levels, the send and its parentheses, so the innermost
         // part makes up for an odd or even n. For n = 5 it is Recorder, one level, inside two
         // rounds: 1 + 2 * 2. For n = 6 it is Recorder current, two levels, again inside two
         // rounds.
         std::string inner = n % 2 == 1 ? "Recorder" : "Recorder current";
         int levels = (n - (n % 2 == 1 ? 1 : 2)) / 2;
         return Repeat("Recorder echo: (", levels) + inner + std::string(levels, ')');
       },
       [](const std::string& t) { return t.find("echo:") + 1; }},
      {"assignments", [](int n) { return Repeat("v := ", n - 1) + "Recorder"; },
       [](const std::string& t) { return t.rfind("v :=") + 1; }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    EXPECT_TRUE(engine->Compile("deep", kind.text(limit).c_str())->empty());
    const std::string tooDeep = kind.text(limit + 1);
    const std::vector<std::string>* errors = engine->Compile("deep", tooDeep.c_str());
    ASSERT_EQ(errors->size(), 1u);
    EXPECT_EQ(errors->front(), "1:" + std::to_string(kind.column(tooDeep)) + ": expression nested too deeply");
  }
  // Evaluation goes as deep as the limit.
  EXPECT_EQ(Run(kinds[1].text(limit)), "");
  // The chain at the limit has limit - 1 sends, each recorded once. The record was still empty
  // before this run, because the loop above only compiled.
  EXPECT_EQ(record->sends.size(), static_cast<std::size_t>(limit - 1));
}

// 175 parentheses in each other, each holding a chain of 88 unary sends: every nesting and every
// chain is short, the whole is 15,400 levels deep. Refused where it reaches the limit, and taking
// apart what was parsed before does not exhaust the stack.
TEST_F(ScriptEvaluatorTest, NestingAndChainsTogetherStopAtTheSameLimit) {
  std::string text = "Recorder";
  // Each pass wraps the text so far and adds 178 characters, two parentheses and 88 times " a", so
  // the result is 8 + 175 * 178 = 31,158 characters long.
  for (int i = 0; i < 175; ++i) text = "(" + text + Repeat(" a", 88) + ")";
  ASSERT_GT(text.size(), 30000u);
  const std::string error = Run(text);
  const std::string suffix = ": expression nested too deeply";
  ASSERT_EQ(error.rfind("1:", 0), 0u) << error;
  // Keeps the subtraction on the next line from wrapping around when the error is shorter than the
  // suffix.
  ASSERT_GT(error.size(), suffix.size());
  EXPECT_EQ(error.substr(error.size() - suffix.size()), suffix);
  // The number starts after "1:", and stoul stops reading at the colon that follows it.
  std::size_t column = std::stoul(error.substr(2));
  ASSERT_LE(column, text.size());
  // Columns count from 1, so the reported character has index column - 1 and the space before it
  // column - 2. For column 30 this takes the characters at 28 and 29.
  EXPECT_EQ(text.substr(column - 2, 2), " a") << "the error is at a unary send";
  EXPECT_TRUE(record->sends.empty());
}

// Reflected classes of the engine's libraries, through their real records and Core's call frame.
TEST_F(ScriptEvaluatorTest, ReflectedClassesAreCalledThroughTheirRecords) {
  std::mt19937 random(std::random_device{}());
  std::string present = "present" + std::to_string(random() % 100000) + ".txt";
  WriteData(present, "x");
  Long a = static_cast<Long>(random() % 1000), b = static_cast<Long>(random() % 1000);
  int c = static_cast<int>(random() % 256);
  struct Row {
    std::string text;
    std::string echoed;  // what the recorder was handed last
  };
  // The order of the rows matters: names stay bound between runs, and the fifth row copies the env
  // that the third one made. Both expect b, the second constructor argument, as the priority. No
  // parentheses are needed around env priority, since a unary send binds tighter than echo:.
  const Row rows[] = {
      {"Recorder echo: (CKernel getInstance getVirtualFileSystem existFile: '" + present + "')", "true"},
      {"files := CKernel getInstance getVirtualFileSystem.\nRecorder echo: (files existFile:'absent-" + present + "')", "false"},
      {"env := CPMExecEnv new: " + std::to_string(a) + " with: " + std::to_string(b) + " with: " + std::to_string(c) +
           ". Recorder echo: env priority", std::to_string(b)},
      {"Recorder echo: ((LogicEvent new) = (LogicEvent new))", "true"},
      {"Recorder echo: (CPMExecEnv new: env) priority", std::to_string(b)},
      {"manager := CSerializationManager new. copy := CSerializationManager new: manager. Recorder echo: copy", "object"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    record->sends.clear();
    EXPECT_EQ(Run(row.text), "");
    ASSERT_FALSE(record->sends.empty());
    EXPECT_EQ(record->sends.back(), "RecorderClass echo: " + row.echoed);
  }
  // The 64-bit time: two reads increase.
  record->sends.clear();
  EXPECT_EQ(Run("timer := CHighPrecisionTimer new. Recorder echo: timer getTime. Recorder echo: timer getTime"), "");
  ASSERT_EQ(record->sends.size(), 2u);
  // The number is whatever follows the last space of the recorded line, so "RecorderClass echo:
  // 123" gives 123.
  long long first = std::stoll(record->sends[0].substr(record->sends[0].rfind(' ') + 1));
  long long second = std::stoll(record->sends[1].substr(record->sends[1].rfind(' ') + 1));
  EXPECT_GT(second, first);
}

TEST_F(ScriptEvaluatorTest, AReflectedCallThatCannotBeMadeIsAnErrorNamingIt) {
  struct Row {
    std::string text;
    std::string error;
  };
  // The keywords after new: are all with:, so the constructor is chosen by the number of
  // arguments: new: 1 with: 2 looks for one taking two. The last row shows that a failing kernel
  // command becomes the error of the run, placed at the exec: send.
  const Row rows[] = {
      {"CPMExecEnv new: 1 with: 2", "1:12: CPMExecEnv has no constructor taking 2 arguments"},
      {"CKernel getInstance fly", "1:21: CKernel does not understand #fly"},
      {"CPMExecEnv new: 'a' with: 2 with: 3", "1:12: An integer argument of CPMExecEnv new:with:with: is expected"},
      {"CKernel getInstance exec: 'Error boom'", "1:21: boom"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Run(row.text), row.error);
  }
}

// A symbol where a reflected method takes an enumeration is that enumeration's value: the mode given
// to the serialization manager decides the format of the file it writes.
TEST_F(ScriptEvaluatorTest, ASymbolPassedForAnEnumerationIsItsValue) {
  // The data folder is mounted so that a file the script creates through the virtual file system
  // lands where the test can read it directly.
  vfs->MountFileSystem(65583, Data().c_str(), "./");
  struct Row {
    std::string symbol;
    Core::CSerializationManager::SerializeMode written;
  };
  // The symbol is joined straight onto with: below, so the first two rows have no space after the
  // colon and the third has two. Both spellings must give the same value.
  const Row rows[] = {{"#eModeBinary", Core::CSerializationManager::eModeBinary},
                      {"#eModeXML", Core::CSerializationManager::eModeXML},
                      {"  #eModeBinary", Core::CSerializationManager::eModeBinary}};
  int number = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.symbol);
    const std::string name = "mode" + std::to_string(++number) + ".sav";
    // Assigned names outlive the run, so file and manager are set to nil at the end. Otherwise the
    // engine would still hold both objects while the test reads the file.
    EXPECT_EQ(Run("file := CKernel getInstance getVirtualFileSystem createFile: '" + name + "' with: 34 with: 65583 with: '" +
                  Data() + "' with: './'.\n"
                  "manager := CSerializationManager new.\n"
                  "manager serializeBegin: file with:" + row.symbol + " with: #eCheckTypes.\n"
                  "manager serializeEnd. file := nil. manager := nil"),
              "");
    std::ifstream file(Data() + "/" + name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    // Compares two truths: the XML mode must write a file beginning with "<?xml", and the binary
    // mode must not.
    EXPECT_EQ(bytes.rfind("<?xml", 0) == 0, row.written == Core::CSerializationManager::eModeXML) << bytes;
    Core::CSerializationManager reader;
    // The reader is not told the mode. It has to find it from the file, which checks the format a
    // second way.
    reader.UnserializeBegin(vfs->OpenFile(name.c_str(), 9).Get());
    EXPECT_EQ(reader.GetMode(), row.written);
    reader.UnserializeEnd();
  }
  EXPECT_EQ(Run("CSerializationManager new serializeBegin: nil with: #eModeNone with: #eCheckTypes"),
            "1:27: #eModeNone is no value of SerializeMode");
}

// A file returned by the file system goes back in where a parameter names its type (no record
// describes files), and a caller's user data is passed as nil.
TEST_F(ScriptEvaluatorTest, AFileAndNilUserDataReachTheSerializationManager) {
  vfs->MountFileSystem(65583, Data().c_str(), "./");
  std::mt19937 random(std::random_device{}());
  // The range is -50000 to 49999, so the script is given negative numbers as well as positive
  // ones.
  const Long written = static_cast<Long>(random() % 100000) - 50000;
  EXPECT_EQ(Run("file := CKernel getInstance getVirtualFileSystem createFile: 'values.sav' with: 34 with: 65583 with: '" +
                Data() + "' with: './'.\n"
                "manager := CSerializationManager new.\n"
                "manager serializeBegin: file with: #eModeXML with: #eCheckTypes.\n"
                "manager serializeInt32: " + std::to_string(written) + " with: 'value' with: nil.\n"
                "manager serializeEnd. file := nil. manager := nil"),
            "");
  Core::CSerializationManager reader;
  reader.UnserializeBegin(vfs->OpenFile("values.sav", 9).Get());
  Long read = 0;
  // The value is asked for by the same name the script wrote it under.
  reader.Unserialize(read, "value");
  reader.UnserializeEnd();
  EXPECT_EQ(read, written);

  struct Row {
    std::string text;
    std::string error;
  };
  // These texts are searched for inside the error, because the real one begins with a position.
  // The type name is built with RuntimeTypeName since what typeid yields differs between
  // compilers.
  const Row rows[] = {
      {"CSerializationManager new serializeBegin: Recorder current with: #eModeXML with: #eCheckTypes",
       "An object of " + RuntimeTypeName(typeid(FileSystem::IFile)) + " is expected by CSerializationManager serializeBegin"},
      {"CSerializationManager new serializeInt32: 1 with: 'value' with: 3",
       "An untyped pointer argument of CSerializationManager serializeInt32 is nil or an address"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string error = Run(row.text);
    EXPECT_NE(error.find(row.error), std::string::npos) << error;
  }
}
