// Script files run through the virtual file system, from a folder and from a data pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
namespace fs = std::filesystem;

namespace {

constexpr ULong kDataFolder = 500;
constexpr ULong kPack = 501;

void WriteText(const fs::path& path, const std::string& text) {
  // Opening a stream for writing creates no folders, so the parents must exist first.
  fs::create_directories(path.parent_path());
  // Binary mode keeps the line endings exactly as the case wrote them. The temporary stream closes
  // at the end of the statement, so the file is complete before anything reads it.
  std::ofstream(path, std::ios::binary) << text;
}

class ScriptTest : public ConsoleTest {
protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    config->AddProperty("Script.iValue", Long{0}, CProperty::eNone);
    config->AddProperty("Script.bFlag", true, CProperty::eNone);
  }
  // Writes a script into the data folder, which is mounted at the root.
  void Script(const std::string& path, const std::string& text) { WriteText(root / "data" / path, text); }
  long Count(const Lines& lines, const std::string& text) { return std::count(lines.begin(), lines.end(), text); }
};

}  // namespace

TEST_F(ScriptTest, AScriptFromAFolderRunsEveryLineAndReportsAFailingOneByItsNumber) {
  Script("Dat/Scripts/Test.qxs",
         "# a script\r\n"
         "Script.iValue = 1\r\n"
         "\r\n"
         "Script.bFlag = no\r\n"
         "Script.iValue = 5\r\n");
  MountData(kDataFolder);
  std::vector<std::string> replies = Run("ExecScript(Dat/Scripts/Test.qxs)");
  EXPECT_EQ(replies, (Lines{"Executing script <Dat/Scripts/Test.qxs> ...", "", "Error found in line 3",
                            "Error description: Boolean value <no> doesn't exist", ""}));
  EXPECT_EQ(config->GetPropertyInt32("Script.iValue"), 5);  // the line after the failure ran
  EXPECT_TRUE(config->GetPropertyBool("Script.bFlag"));
  Press(ToolKey::Up);
  EXPECT_EQ(Input(), "ExecScript(Dat/Scripts/Test.qxs)");  // the script's lines are not in the history
}

TEST_F(ScriptTest, AnEmptyLineIsNotCountedInTheLineNumbers) {
  Script("Dat/Error.qxs", "Script.iValue = 1\n\nScript.bFlag = no\n");
  MountData(kDataFolder);
  Lines replies = Run("ExecScript(Dat/Error.qxs)");
  EXPECT_EQ(Count(replies, "Error found in line 2"), 1);
}

TEST_F(ScriptTest, AScriptFromAMountedPackRuns) {
  WriteText(root / "pack/Dat/Scripts/Packed.qxs", "Script.iValue = 12\n");
  std::string pack = (root / "Scripts.qxp").string();
  // The pack is built by the external packer. The paths are quoted for the shell, and a non-zero
  // exit ends the case before it mounts a pack that was not made.
  std::string command = std::string(QXPACK_PATH) + " '" + (root / "pack").string() + "' '" + pack + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  vfs->MountFileSystem(kPack, pack.c_str(), "./");
  // The path is typed in another case and with backslashes, yet finds the packed file. The heading
  // repeats it as typed.
  EXPECT_EQ(Run("ExecScript(dat\\scripts\\PACKED.qxs)"),
            (Lines{"Executing script <dat\\scripts\\PACKED.qxs> ...", ""}));
  EXPECT_EQ(config->GetPropertyInt32("Script.iValue"), 12);
}

TEST_F(ScriptTest, AMissingScriptIsAFailureOfTheLineThatAskedForIt) {
  MountData(kDataFolder);
  // No "Executing script" heading appears, as the file is looked up before the script counts as
  // started.
  EXPECT_EQ(Run("ExecScript(Dat/Nowhere.qxs)"),
            (Lines{"Can't execute line <ExecScript(Dat/Nowhere.qxs)>",
                   "Error description: Can't ExecScript(\"Dat/Nowhere.qxs\"). File not found", ""}));
  EXPECT_EQ(Run("ExecScript"), (Lines{"Can't execute line <ExecScript>",
                                      "Error description: Can't ExecScript(\"\"). File not found", ""}));
  // Another library runs scripts through the command object and gets the error itself.
  ICommand* command = console;
  std::string error;
  try {
    // Called directly, the command throws its plain error. The "Can't execute line" report belongs
    // to lines typed into the console.
    command->Exec("ExecScript Dat/Nowhere.qxs");
  } catch (const CException& failure) {
    error = failure.GetDescription();
  }
  EXPECT_EQ(error, "Can't ExecScript(\"Dat/Nowhere.qxs\"). File not found");
}

TEST_F(ScriptTest, AChainOfScriptsStopsAtTheNestingLimit) {
  // Eight scripts more than the limit, so the chain is stopped by the limit and not by running out
  // of files, which would read "File not found".
  const int scripts = Core::CControlCenter::kMaxScriptNesting + 8;
  for (int i = 0; i < scripts; ++i) {
    Script("Dat/Chain" + std::to_string(i) + ".qxs",
           "ExecScript(Dat/Chain" + std::to_string(i + 1) + ".qxs)\nScript.iValue = 1\n");
  }
  MountData(kDataFolder);
  Lines replies = Run("ExecScript(Dat/Chain0.qxs)");
  // Counts the headings, which a refused script does not log. Chain0 to Chain31 start, which makes
  // 32, and Chain32 is the one refused.
  long started = std::count_if(replies.begin(), replies.end(),
                               [](const std::string& line) { return line.rfind("Executing script <", 0) == 0; });
  EXPECT_EQ(started, Core::CControlCenter::kMaxScriptNesting);
  EXPECT_EQ(Count(replies, "Error description: Can't ExecScript(\"Dat/Chain32.qxs\"). Script nesting too deep"), 1);
  // Every level went on after its first line, and the console works on.
  EXPECT_EQ(config->GetPropertyInt32("Script.iValue"), 1);
  EXPECT_EQ(Run("Script.iValue = 2"), Lines{});
  EXPECT_EQ(config->GetPropertyInt32("Script.iValue"), 2);
}

// A script that runs itself twice would run 2^32 times under the depth limit alone: a running
// script is not started again inside itself, whichever way its path is spelled.
TEST_F(ScriptTest, ARunningScriptIsNotStartedAgainInsideItselfHoweverItsPathIsSpelled) {
  // Counts its runs; past a few it ends everything, so that a script run without bound stops.
  class CCountingCommand : public CObject<CBaseObject, ICommand> {
  public:
    const char* GetName() override { return "CountingCommand"; }
    void Exec(const char*) override {
      // The count goes up before the test, so 64 calls pass and the 65th throws. The failure is
      // critical because an ordinary one would only be reported and the script would go on to its
      // next line.
      if (++runs <= 64) return;
      CException runaway("the script runs without bound", false, nullptr, __FILE__, __LINE__);
      runaway.SetCriticalFlag(true);
      throw runaway;
    }
    int runs = 0;
  } counter;
  config->AddProperty("Script.Count", static_cast<ICommon*>(static_cast<ICommand*>(&counter)), CProperty::eNone);
  // Self counts its run, then asks for itself under three spellings, then starts Other. Other asks
  // for Self a fourth time, two levels down, and must still reach its own assignment of 7.
  Script("Dat/Scripts/Self.qxs", "Script.Count\nExecScript(Dat/Scripts/Self.qxs)\nExecScript(DAT\\scripts\\SELF.QXS)\n"
                                 "ExecScript(Alias/self.qxs)\nExecScript(Dat/Scripts/Other.qxs)\n");
  Script("Dat/Scripts/Other.qxs", "ExecScript(dat/Scripts/Self.qxs)\nScript.iValue = 7\n");
  MountData(kDataFolder);
  // The alias gives the same file a path that differs in more than case and slashes, so comparing
  // tidied-up spellings would not be enough.
  EXPECT_EQ(Run("FileSystem.LinkDirectory(Alias, Dat/Scripts)"), Lines{});

  Lines replies = Run("ExecScript(Dat/Scripts/Self.qxs)");
  EXPECT_EQ(counter.runs, 1);
  // Each spelling is refused exactly once, and the message quotes the path as the script wrote it.
  for (const char* spelling : {"Dat/Scripts/Self.qxs", "DAT\\scripts\\SELF.QXS", "Alias/self.qxs", "dat/Scripts/Self.qxs"}) {
    EXPECT_EQ(Count(replies, std::string("Error description: Can't ExecScript(\"") + spelling + "\"). Script already running"), 1)
        << spelling;
  }
  EXPECT_EQ(config->GetPropertyInt32("Script.iValue"), 7);  // the other script ran on after its refusal

  // Once it has ended it runs again, and so does a script whose run failed critically.
  Run("ExecScript(Dat/Scripts/Self.qxs)");
  EXPECT_EQ(counter.runs, 2);
  // The next run raises the count to 65, which is past 64, so the script ends by a critical
  // exception.
  counter.runs = 64;
  ICommand* command = console;
  EXPECT_THROW(command->Exec("ExecScript Dat/Scripts/Self.qxs"), CException);
  // Without this reset the counter would throw again. The run that follows shows that a script
  // left by an exception no longer counts as running.
  counter.runs = 0;
  Run("ExecScript(Dat/Scripts/Self.qxs)");
  EXPECT_EQ(counter.runs, 1);
}

TEST_F(ScriptTest, ExecLineInsideAScriptSwitchesTheEchoBackOn) {
  // Lines of a script are normally neither echoed nor put in the history. Once ExecLine has run,
  // the script's next line is treated like a typed one.
  Script("Dat/Echo.qxs", "ExecLine(\"Script.iValue = 1\")\nScript.iValue = 2\n");
  MountData(kDataFolder);
  NewLines();
  Type("ExecScript(Dat/Echo.qxs)");
  std::vector<LoggedLine> logged = NewLines();
  // These are the echo of the typed command, the two lines that starting a script logs, and the
  // echo of the second script line. The line handed to ExecLine is not echoed.
  ASSERT_EQ(logged.size(), 4u);
  EXPECT_EQ(logged[3].text, Echo("Script.iValue = 2"));
  Press(ToolKey::Up);
  EXPECT_EQ(Input(), "Script.iValue = 2");
}

TEST_F(ScriptTest, ACriticalFailureEndsTheScriptAfterItsReportAndTheEchoComesBack) {
  class CCrashingCommand : public CObject<CBaseObject, ICommand> {
  public:
    const char* GetName() override { return "CrashingCommand"; }
    void Exec(const char*) override {
      CException failure("the machine fault", false, nullptr, __FILE__, __LINE__);
      failure.SetCriticalFlag(true);
      throw failure;
    }
  } crashing;
  config->AddProperty("Script.Crash", static_cast<ICommon*>(static_cast<ICommand*>(&crashing)), CProperty::eNone);
  // The second line would set the value to 3, so finding 0 afterwards proves that the script ended
  // at the first.
  Script("Dat/Crash.qxs", "Script.Crash\nScript.iValue = 3\n");
  MountData(kDataFolder);
  ICommand* command = console;
  NewLines();
  EXPECT_THROW(command->Exec("ExecScript Dat/Crash.qxs"), CException);
  // A critical failure gets the same report as an ordinary one, with its line number, before it
  // leaves the script.
  EXPECT_EQ(Replies(), (Lines{"Executing script <Dat/Crash.qxs> ...", "", "Error found in line 1",
                              "Error description: the machine fault", ""}));
  EXPECT_EQ(config->GetPropertyInt32("Script.iValue"), 0);
  NewLines();
  Type("Script.iValue = 4");
  // The single line is the echo. Had the echo stayed off after the exception, a silent assignment
  // would log nothing.
  EXPECT_EQ(NewLines().size(), 1u);  // echoed again
}

TEST_F(ScriptTest, AScriptIsFoundThroughADirectoryLinkedFromTheConsole) {
  Script("Dat/Scripts/Linked.qxs", "Script.iValue = 8\n");
  MountData(kDataFolder);
  // The link is made by a typed command with two arguments, the new name first and then the
  // existing folder. It succeeds silently, and the next line can use it at once.
  EXPECT_EQ(Run("FileSystem.LinkDirectory(Alias, Dat/Scripts)"), Lines{});
  EXPECT_EQ(Run("ExecScript(Alias/Linked.qxs)"), (Lines{"Executing script <Alias/Linked.qxs> ...", ""}));
  EXPECT_EQ(config->GetPropertyInt32("Script.iValue"), 8);
}
