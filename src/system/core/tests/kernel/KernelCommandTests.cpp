/*
 * Tests the kernel's text commands on three levels: the properties that publish them, the console
 * that runs them and their effects. The first test drives the kernel singleton by itself through
 * Init and Shutdown, while the others take a running kernel from fixtures. Expected error texts
 * are often produced by provoking the same failure directly through ErrorOf and then compared with
 * what the command logged. The mail tests put settings into the config system, run
 * SendInfoToServer and read either the recorded log section or the envelope and message a local
 * server received. The crash test runs in a child process whose exit code carries the result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Platform/Modules.h"
#include "Platform/TestSupport.h"
#include "SmtpClient.h"
#include "StackWalker.h"
#include "console/ConsoleFixture.h"
#include "mail/AiosmtpdServer.h"
#include "support/ErrorText.h"

using namespace Varnoth;
using Varnoth::Core::CConfigSystem;
using Varnoth::Core::CKernel;
using Varnoth::Core::CProperty;
using Varnoth::Core::CPropertyDomain;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Full config keys of the commands; the first test checks that each is hidden and leads to the
// same object.
constexpr const char* kCommandKeys[] = {"Kernel.ShowModules", "Kernel.Log",   "Kernel.Error",
                                        "Kernel.Warning",     "Kernel.Crash", "Kernel.SendInfoToServer"};

// name -> type of every property directly in a domain.
std::map<std::string, std::string> PropertiesOf(CPropertyDomain& domain) {
  std::map<std::string, std::string> properties;
  for (auto it = domain.GetPropertyIterator(); !it.End(); it.Next()) {
    // The type is kept as its implementation-defined name, so it can only be compared with names
    // made by TypeOf in the same build. Storing in a map makes the comparison independent of the
    // iterator's order.
    properties[it.GetKey()] = it.GetValue()->GetType().name();
  }
  return properties;
}

std::string TypeOf(const std::type_info& type) { return type.name(); }

}  // namespace

TEST(KernelKeys, InitPublishesEveryKernelAndProcessorKeyAndShutdownRemovesThem) {
  CKernel& kernel = CKernel::GetInstance();
  kernel.Init();
  CConfigSystem* config = kernel.GetConfigSystem();
  const std::string text = TypeOf(typeid(std::string)), flag = TypeOf(typeid(bool)), number = TypeOf(typeid(float));
  const std::string object = TypeOf(typeid(ICommon*));
  // Whole maps are compared, so an extra key, a missing key or a changed type each fail the test.
  // A new kernel property has to be added here too.
  EXPECT_EQ(PropertiesOf(*config->FindSubDomain("Kernel")),
            (std::map<std::string, std::string>{{"sCompiledDate", text}, {"sCompiledTime", text}, {"sVersion", text},
                                                {"ShowModules", object}, {"Log", object}, {"Error", object},
                                                {"Warning", object}, {"Crash", object}, {"SendInfoToServer", object},
                                                {"sSystemName", text}, {"bUnicodeOS", flag}}));
  EXPECT_EQ(PropertiesOf(*config->FindSubDomain("CPU")),
            (std::map<std::string, std::string>{{"vendorName", text}, {"familyName", text}, {"modelName", text},
                                                {"frequency", number}, {"mmx", flag}, {"sse", flag}, {"sse2", flag},
                                                {"3dnow", flag}, {"e3dnow", flag}}));
  EXPECT_EQ(config->GetPropertyString("Kernel.sVersion"), "0.25.711");

  // One object serves every command, the kernel's own command interface, and none is listed.
  ICommon* kernelCommand = static_cast<ICommand*>(&kernel);
  for (const char* key : kCommandKeys) {
    SCOPED_TRACE(key);
    CProperty& property = config->GetProperty(key);
    EXPECT_EQ(property.GetAttributes(), CProperty::eHidden);
    EXPECT_EQ(property.GetValue<ICommon*>(), kernelCommand);
    EXPECT_EQ(property.GetInterface(ICommand::iid), kernelCommand);
  }

  // The extra reference keeps the config system usable after Shutdown, so that the two domains can
  // still be looked up. The Release below balances it.
  config->AddReference();
  kernel.Shutdown();
  EXPECT_EQ(config->FindSubDomain("Kernel"), nullptr);
  EXPECT_EQ(config->FindSubDomain("CPU"), nullptr);
  config->Release();
}

// The commands as the user runs them, from the console.
class KernelCommandTest : public ConsoleTest {};

TEST_F(KernelCommandTest, TheConsoleRunsTheKernelsCommandsWithTheirTexts) {
  struct Case {
    const char* line;
    std::vector<std::string> replies;
  };
  // An empty list means the command ran without any console reply. A failing line gives three
  // replies: the line itself, the description and an empty string. Kernel.Error takes its text as
  // one argument, so (two words) yields "two", while the quoted form yields "two words".
  const Case cases[] = {
      {"Kernel.Log", {}},
      {"Kernel.Log(whatever it says)", {}},
      {"Kernel.Warning(careful)", {}},
      {"Kernel.ShowModules", {}},
      {"Kernel.Error(boom)", {"Can't execute line <Kernel.Error(boom)>", "Error description: boom", ""}},
      {"Kernel.Error(two words)", {"Can't execute line <Kernel.Error(two words)>", "Error description: two", ""}},
      {"Kernel.Error(\"two words\")",
       {"Can't execute line <Kernel.Error(\"two words\")>", "Error description: two words", ""}},
      {"Kernel.Error", {"Can't execute line <Kernel.Error>", "Error description: ", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Run(c.line), c.replies);
  }
  EXPECT_THAT(Run("ls(Kernel)"), ::testing::Each(::testing::Not(::testing::HasSubstr("ShowModules"))));
}

TEST_F(KernelCommandTest, AnyOtherWordIsAnUnknownCommandNamingTheWholeLine) {
  // Calling through the command interface skips the console, so the error text arrives without the
  // "Can't execute line" reply around it.
  ICommand& command = kernel;
  // "error x" and "showmodules" show that case matters, and "Crash2 now" that a command's name
  // must match as a whole word, not as a prefix.
  for (const char* line : {"error x", "Foo", "showmodules", "Crash2 now", ""}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(ErrorOf([&] { command.Exec(line); }), std::string("Unknown command: ") + line);
  }
  // A null line is reported just like an empty one.
  EXPECT_EQ(ErrorOf([&] { command.Exec(nullptr); }), "Unknown command: ");
  // The argument ends at its closing quote: from "a b" c only a b becomes the error's text.
  EXPECT_EQ(ErrorOf([&] { command.Exec("Error \"a b\" c"); }), "a b");
}

// Every module of the process goes through the stack walker, the program and the system's own
// libraries as well as the plug-ins.
TEST_F(KernelCommandTest, ShowModulesGoesThroughEveryModuleOfTheProcess) {
  std::vector<Platform::LoadedModule> modules;
  ASSERT_TRUE(Platform::ListLoadedModules(modules));
  std::vector<std::string> linked = Platform::Testing::LoadedModules();
  ASSERT_EQ(modules.size(), linked.size());
  char program[PATH_MAX] = "";
  // readlink writes no terminator. The zeroed buffer and the size reduced by one guarantee that
  // the path ends in a null.
  ASSERT_GT(readlink("/proc/self/exe", program, sizeof program - 1), 0);
  EXPECT_EQ(modules.front().path, program);
  // Both listings must agree in order, not just in content. Entry 0 is the program itself and was
  // compared with the executable's path above, so the loop starts at 1.
  for (std::size_t i = 1; i < modules.size(); ++i) EXPECT_EQ(modules[i].path, linked[i]);

  // The engine's libraries that the kernel loaded are there, at the start of their images.
  std::set<std::string> names;
  for (const Platform::LoadedModule& module : modules) {
    // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole path is
    // taken as the name.
    names.insert(module.path.substr(module.path.find_last_of('/') + 1));
  }
  for (const char* library : {"Core.so", "Platform.so", "FileSystems.so"}) EXPECT_EQ(names.count(library), 1u) << library;

  kernel.Exec("ShowModules");
  Core::CStackWalker& walker = Core::CStackWalker::GetInstance();
  for (const Platform::LoadedModule& module : modules) {
    if (module.path.find('/') == std::string::npos) continue;  // the kernel's own code page has no file
    std::string name = module.path.substr(module.path.find_last_of('/') + 1);
    char info[1024];
    // The base address is the lookup key, so the walker must know the module that starts there.
    walker.GetModuleInfoFromAddr(reinterpret_cast<void*>(module.baseAddress), info, sizeof info);
    // Only the part before ".so" is looked for: "Core.so" is searched as "Core" and "libc.so.6" as
    // "libc". A name without ".so" gives npos, and substr then keeps all of it.
    EXPECT_NE(std::string(info).find(name.substr(0, name.find(".so"))), std::string::npos) << info << " " << module.path;
  }
}

namespace {

// Uses the effective user and falls back to the numeric id when the user database has no entry;
// the report's "User:" line must show the same text.
std::string UserName() {
  passwd* entry = getpwuid(geteuid());
  return entry != nullptr ? entry->pw_name : std::to_string(geteuid());
}

std::string HostName() {
  char name[256] = "";
  // The last byte is never offered to gethostname, so a truncated name still ends in a null.
  gethostname(name, sizeof name - 1);
  return name;
}

// Lets the expected mail text be written with plain \n although the message travels with \r\n.
std::string WithoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// A logger that also keeps the type of every section it opens and closes.
class SectionLogger : public RecordingLogger {
public:
  void CreateSection(const char* name, MsgType type) override {
    RecordingLogger::CreateSection(name, type);
    sectionTypes.push_back(type);
  }
  void EndSection(MsgType type) override {
    RecordingLogger::EndSection(type);
    sectionTypes.push_back(type);
  }
  // Empties the base class's records along with the section types, so that one logger can serve
  // several runs within a test.
  void Forget() {
    lines.clear();
    types.clear();
    labels.clear();
    sections.clear();
    sectionTypes.clear();
  }
  // One entry per opening and one per closing, so a single complete section leaves two.
  std::vector<MsgType> sectionTypes;
};

// Sends the kernel's log to a SectionLogger, so a test can tell a failed report, which leaves an
// error section, from a sent one, which leaves none.
class SendInfoToServerTest : public KernelWithFolder {
protected:
  void SetUp() override {
    KernelWithFolder::SetUp();
    kernel.SetLogger(&sections);
    config = kernel.GetConfigSystem();
  }

  // Fills in what a report needs except Kernel.sLogReportSender, for which the command has a
  // default sender.
  void SetAll(const std::string& server, Word port) {
    config->AddPropertyString("Kernel.ReportMail", "support@varnoth.test");
    config->AddPropertyString("RenderSystem.sAdapter", "Mesa Intel(R) UHD Graphics 620");
    config->AddPropertyString("RenderSystem.sDriverVersion", "4.6 (Core Profile) Mesa 22.3.6");
    config->AddPropertyString("Kernel.MailServer", server.c_str());
    config->AddPropertyInt32("Kernel.iMailServerPort", port);
  }

  // The one report section the command left, in the order the logger got its parts.
  void ExpectReportSection(const std::string& description) {
    ASSERT_EQ(sections.sections, (std::vector<std::string>{"Error in ReportMail", "<end>"}));
    EXPECT_EQ(sections.sectionTypes, (std::vector<ILogger::MsgType>{ILogger::eMsgError, ILogger::eMsgError}));
    // The error's own notice comes first; the section's lines are the last three.
    ASSERT_GE(sections.lines.size(), 3u);
    // The size check above must come first: with fewer than three lines this iterator would point
    // before the start.
    std::vector<std::string> last(sections.lines.end() - 3, sections.lines.end());
    EXPECT_EQ(last[0], "");
    EXPECT_EQ(last[1], description);
    // rfind with position 0 can only match at the start, so this is a "begins with" test.
    EXPECT_EQ(last[2].rfind("[0]", 0), 0u) << last[2];  // the error's stack trace
    for (auto type = sections.types.end() - 3; type != sections.types.end(); ++type) {
      EXPECT_EQ(*type, ILogger::eMsgError);
    }
  }

  SectionLogger sections;
  CConfigSystem* config = nullptr;
};

}  // namespace

// Each key is read in its turn: the recipient before the report's text, the text before the
// server. A missing one leaves its error in the section, and nothing leaves the command.
TEST_F(SendInfoToServerTest, AMissingSettingEndsInTheReportSectionWithItsError) {
  // Listed in the order the command reads them; the loop below depends on it.
  const std::vector<const char*> keys = {"Kernel.ReportMail", "RenderSystem.sAdapter", "RenderSystem.sDriverVersion",
                                         "Kernel.MailServer"};
  const std::vector<std::string> values = {"support@varnoth.test", "Adapter", "1.0", "127.0.0.1"};
  // On each pass the first `present` keys are set and the next is missing. With present = 2 the
  // recipient and adapter exist, so the error must name RenderSystem.sDriverVersion.
  for (std::size_t present = 0; present < keys.size(); ++present) {
    SCOPED_TRACE(keys[present]);
    // Asking the config system for the same missing key gives the expected text without spelling
    // it out here.
    std::string expected = ErrorOf([&] { config->GetPropertyString(keys[present]); });
    // Drops the records of the previous pass and of the lookup just made, so that exactly one
    // section is left to check.
    sections.Forget();
    EXPECT_EQ(ErrorOf([&] { kernel.Exec("SendInfoToServer"); }), "<no error>");
    ExpectReportSection(expected);
    config->AddPropertyString(keys[present], values[present].c_str());
  }
}

TEST_F(SendInfoToServerTest, TheRecipientIsSetBeforeTheRenderKeysAreRead) {
  // The render keys stay unset on purpose: if the command read them first, the section would hold
  // a missing-key error instead of the address error.
  config->AddPropertyString("Kernel.ReportMail", "bad>address@varnoth.test");
  std::string expected = ErrorOf([] {
    Core::SmtpClient mail;
    mail.AddRecipient("bad>address@varnoth.test");
  });
  // Guards the premise: the mail client itself must refuse this address, or the comparison below
  // would prove nothing.
  ASSERT_NE(expected, "<no error>");
  kernel.Exec("SendInfoToServer");
  ExpectReportSection(expected);
}

TEST_F(SendInfoToServerTest, AServerThatCannotBeReachedEndsInTheReportSection) {
  SetAll("127.0.0.1", ClosedPort());
  EXPECT_EQ(ErrorOf([&] { kernel.Exec("SendInfoToServer"); }), "<no error>");
  ASSERT_EQ(sections.sections, (std::vector<std::string>{"Error in ReportMail", "<end>"}));
}

TEST_F(SendInfoToServerTest, TheReportReachesAMailServer) {
  AiosmtpdServer server(root / "sink", "accept");
  std::string why;
  ASSERT_TRUE(server.Start(why)) << why;
  // The port is asked for only after Start has succeeded.
  SetAll("127.0.0.1", server.Port());

  kernel.Exec("SendInfoToServer");

  EXPECT_THAT(sections.sections, IsEmpty());
  // The envelope is separate from the headers: the sender's address appears here, while the FROM
  // header below carries just a name.
  EXPECT_EQ(server.Envelope(), "MAIL FROM:<logreport@varnoth.invalid>\nRCPT TO:<support@varnoth.test>\n");
  std::string message = server.Message();
  // The line breaks on both sides tie the match to one complete header line.
  EXPECT_NE(message.find("\r\nFROM: VarnothLoggerReporter\r\n"), std::string::npos) << message;
  EXPECT_NE(message.find("\r\nTo: <support@varnoth.test>\r\n"), std::string::npos) << message;
  EXPECT_NE(message.find("\r\nSubject: LogReport\r\n"), std::string::npos) << message;
  EXPECT_EQ(server.Parts(), "text/plain\t\n");  // no attachment
  EXPECT_EQ(WithoutCarriageReturns(server.Part(1)),
            "Mas informaci\xF3n en el LOG:\n\n\n"
            "User: " + UserName() + "\n"
            "Computer: " + HostName() + "\n\n"
            "Adapter: Mesa Intel(R) UHD Graphics 620\n"
            "DriverVersion: 4.6 (Core Profile) Mesa 22.3.6\n");
  // The code page's byte itself travels, as the text part's character set declares.
  EXPECT_NE(message.find("charset=ISO-8859-1"), std::string::npos);
  // Searches the raw message, where the line ends are still \r\n and the byte F3 must appear
  // unencoded.
  EXPECT_NE(message.find("Mas informaci\xF3n en el LOG:\r\n\r\n\r\nUser: "), std::string::npos);
}

TEST_F(SendInfoToServerTest, TheSenderAddressIsASetting) {
  AiosmtpdServer server(root / "sink", "accept");
  std::string why;
  ASSERT_TRUE(server.Start(why)) << why;
  SetAll("127.0.0.1", server.Port());
  // Replaces the default sender; it has to be set before the command runs.
  config->AddPropertyString("Kernel.sLogReportSender", "reports@example.test");

  kernel.Exec("SendInfoToServer");

  EXPECT_EQ(server.Envelope(), "MAIL FROM:<reports@example.test>\nRCPT TO:<support@varnoth.test>\n");
}

namespace {

// The crash is process state: the filter's dumps go to the current folder, and a fault is only
// safe in a process of its own.
class KernelCrashDeathTest : public ConsoleTest {
protected:
  // Checks made in the child report themselves on standard error; the child's exit code counts them.
  void Check(bool held, const std::string& what) {
    if (held) return;
    std::fprintf(stderr, "failed: %s\n", what.c_str());
    ++failures;
  }
  void CheckFault(const Core::CException& fault) {
    Check(fault.GetCriticalFlag(), "critical");
    std::string description = fault.GetDescription();
    Check(description.rfind("Exception Access Violation at 0x", 0) == 0, "description: " + description);
    std::string trace = fault.GetStackTrace();
    // Only the trace's first line counts, so the faulting function must be the top frame. If there
    // is no newline, substr keeps the whole trace.
    Check(trace.substr(0, trace.find('\n')).find("CKernel::Crash") != std::string::npos, "trace: " + trace);
    Check(std::filesystem::exists(fault.GetMiniDumpFile()), std::string("dump: ") + fault.GetMiniDumpFile());
  }
  // Becomes the child's exit code, so 0 means that every check held.
  int failures = 0;
};

}  // namespace

TEST_F(KernelCrashDeathTest, CrashFaultsAndTheCrashFilterHandsTheFaultBackAsACriticalError) {
  // The block runs in a child process, so the changed folder and the fault never touch the test
  // runner. _Exit ends the child at once, without static destructors or exit handlers.
  EXPECT_EXIT(
      {
        std::filesystem::current_path(root);
        try {
          // First the command is run directly: the fault must come back as a C++ exception that
          // can be caught, leaving the process able to go on.
          kernel.Exec("Crash");
          Check(false, "the command returned");
        } catch (const Core::CException& fault) {
          CheckFault(fault);
        }
        // From the console: the line's failure is logged, and a critical one goes on up.
        NewLines();
        try {
          Type("Kernel.Crash");
          Check(false, "the line returned");
        } catch (const Core::CException& fault) {
          CheckFault(fault);
          // The console must have written its replies before passing the exception on. Only the
          // start of the description is compared because the address varies.
          std::vector<std::string> replies = Replies();
          Check(replies.size() >= 2 && replies[0] == "Can't execute line <Kernel.Crash>" &&
                    replies[1].rfind("Error description: Exception Access Violation at 0x", 0) == 0,
                "the console's lines");
        }
        std::_Exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
}
