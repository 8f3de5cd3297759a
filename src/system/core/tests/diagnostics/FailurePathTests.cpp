/*
 * Follows an error from the place it is raised to what the user and the log get to see: stack
 * traces, assertions, dialogs, minidumps and text conversion. Trace checks compare text that
 * contains function names, files and line numbers, so the helper functions are kept out of line
 * and some depend on their exact position in the source. The dialog tests share one kernel object,
 * which their fixture starts and shuts down around each test. The stack walker is a single
 * instance too, and the test that disables it therefore runs in a child process.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <ucontext.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Platform/Dialogs.h"
#include "Platform/MiniDump.h"
#include "Platform/StackWalk.h"
#include "diagnostics/RaiseSites.h"
#include "support/RecordingLogger.h"
#include "StackWalker.h"

using namespace Varnoth;
using Varnoth::Core::CException;

TEST(StackTrace, FirstLineNamesTheRaisingFunction) {
  struct Case {
    // The same check runs on an optimized and an unoptimized function, because the frames to be
    // skipped above the raising function must come out right for both.
    void (*raise)(const char*);
    const char* function;
    const char* file;
    int line;
  } cases[] = {
      {RaiseOptimized, "RaiseOptimized", "RaiseOptimized.cpp", kRaiseOptimizedLine},
      {RaiseUnoptimized, "RaiseUnoptimized", "RaiseUnoptimized.cpp", kRaiseUnoptimizedLine},
  };
  for (const Case& c : cases) {
    try {
      c.raise("traced");
      FAIL() << "no exception";
    } catch (const CException& e) {
      std::string trace = e.GetStackTrace();
      // Only the first line is compared. The frames below it belong to the test framework and the
      // C library and are left open.
      std::string first = trace.substr(0, trace.find('\n'));
      // Expects frame number, 16 upper-case hex digits, module, function, file and line. The byte
      // offset is optional, since an address can be the very start of a line's code.
      std::regex expected(std::string(R"(\[0\] \[0x[0-9A-F]{16}\] CoreTests!)") + c.function + "!" + c.file +
                          R"( \(line )" + std::to_string(c.line) + R"(( \+ \d+ bytes)?\))");
      EXPECT_TRUE(std::regex_match(first, expected)) << first;
    }
  }
}

// Functions whose compiled names carry more than their plain names: a template's return type, the
// library's ABI tag on a function that returns a string.
namespace TraceNames {

template <typename T>
__attribute__((noinline)) std::vector<T> ListOf(T value) {
  std::vector<T> list{value};
  asm volatile("");
  return list;
}

// Returning std::string puts the library's ABI tag into the compiled name, which the trace has to
// leave out.
__attribute__((noinline)) std::string TextOf(int value) { return std::to_string(value); }

// A member template inside a class template: the plain name must keep both argument lists,
// Holder<char> and Describe<double>.
template <typename T>
struct Holder {
  template <typename U>
  __attribute__((noinline)) static std::string Describe(U value) {
    return std::to_string(value);
  }
};

// Counts three lines down to the VarnothError call. A line added or removed in between, even a
// comment, makes the number wrong and the trace check fail.
const int kRaiseFromLine = __LINE__ + 3;
template <typename T>
__attribute__((noinline)) std::string RaiseFrom(T) {
  CErrorHandler::VarnothError("templated", __FILE__, __LINE__);
}

}  // namespace TraceNames

TEST(StackTrace, FunctionsAppearByTheirPlainNames) {
  struct Case {
    const void* function;
    const char* name;
  } cases[] = {
      {reinterpret_cast<const void*>(&TraceNames::ListOf<int>), "TraceNames::ListOf<int>"},
      {reinterpret_cast<const void*>(&TraceNames::TextOf), "TraceNames::TextOf"},
      {reinterpret_cast<const void*>(&TraceNames::Holder<char>::Describe<double>),
       "TraceNames::Holder<char>::Describe<double>"},
  };
  for (const Case& c : cases) {
    // Looks the functions up by address without running them, so this part depends on the name
    // handling and not on walking a stack.
    std::string info = Core::CStackWalker::GetInstance().GetInfoFromAddr(c.function);
    EXPECT_NE(info.find(std::string("] CoreTests!") + c.name + "!FailurePathTests.cpp (line "), std::string::npos)
        << info;
  }

  try {
    // The argument makes T int, so the frame must read RaiseFrom<int>, without the std::string
    // return type that template names carry.
    TraceNames::RaiseFrom(1);
    FAIL() << "no exception";
  } catch (const CException& e) {
    std::string trace = e.GetStackTrace();
    std::string first = trace.substr(0, trace.find('\n'));
    std::regex expected(R"(\[0\] \[0x[0-9A-F]{16}\] CoreTests!TraceNames::RaiseFrom<int>!FailurePathTests\.cpp \(line )" +
                        std::to_string(TraceNames::kRaiseFromLine) + R"(( \+ \d+ bytes)?\))");
    EXPECT_TRUE(std::regex_match(first, expected)) << first;
  }
}

// What the demangler writes, and the plain name a trace shows for it.
TEST(StackTrace, PlainNamesDropReturnTypesParametersAndCompilerTags) {
  // Return type, parameters, qualifiers after them, tags and clone notes go; template arguments
  // stay. Cutting at the first "(" or at a space is not enough: "(anonymous namespace)::Recurse"
  // begins with a parenthesis, "ns::X::operator unsigned long" has spaces in its own name, and in
  // "void (*ns::Handler<int>())(int)" the name stands inside the return type.
  struct Case {
    const char* demangled;
    const char* plain;
  } cases[] = {
      {"main", "main"},
      {"(anonymous namespace)::Recurse(int, std::string&)", "(anonymous namespace)::Recurse"},
      {"int ns::Twice<int>(int)", "ns::Twice<int>"},
      {"std::vector<int, std::allocator<int> > ns::Make<int>()", "ns::Make<int>"},
      {"unsigned long const* ns::Find<unsigned long>(unsigned long)", "ns::Find<unsigned long>"},
      {"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > ns::Name[abi:cxx11](int)",
       "ns::Name"},
      {"ns::C::Label[abi:cxx11]() const", "ns::C::Label"},
      {"ns::C<int>::Get[abi:cxx11]<char>() const &&", "ns::C<int>::Get<char>"},
      {"decltype ({parm#1}+{parm#2}) ns::Add<int, long>(int, long)", "ns::Add<int, long>"},
      {"decltype ({parm#1}->size()) ns::SizeOf<ns::X*>(ns::X*)", "ns::SizeOf<ns::X*>"},
      {"void (*ns::Handler<int>())(int)", "ns::Handler<int>"},
      {"ns::A<((1)>(2))> ns::Pick<3>()", "ns::Pick<3>"},
      {"std::vector<int, std::allocator<int> >::push_back(int const&)", "std::vector<int, std::allocator<int> >::push_back"},
      {"std::_Function_handler<void (), ns::Run()::{lambda()#1}>::_M_invoke(std::_Any_data const&)",
       "std::_Function_handler<void (), ns::Run()::{lambda()#1}>::_M_invoke"},
      {"ns::Run()::{lambda(int)#1}::operator()(int) const", "ns::Run()::{lambda(int)#1}::operator()"},
      {"bool ns::operator< <int>(ns::X<int> const&, ns::X<int> const&)", "ns::operator< <int>"},
      {"bool ns::operator>=<int>(ns::X<int> const&, ns::X<int> const&)", "ns::operator>=<int>"},
      {"ns::X::operator=(ns::X const&)", "ns::X::operator="},
      {"ns::X::operator->() const", "ns::X::operator->"},
      {"operator new[](unsigned long)", "operator new[]"},
      {"ns::X::operator unsigned long() const", "ns::X::operator unsigned long"},
      {"ns::Load(int) [clone .isra.0] [clone .cold]", "ns::Load"},
      {"non-virtual thunk to ns::D::Run()", "ns::D::Run"},
  };
  // Angle brackets are the other trap. In "->" and in "((1)>(2))" the sign closes no argument
  // list, and in "operator>=<int>" it belongs to the name while the "<" behind it opens a list.
  // Each input is printed on failure, as the rows share one line of code.
  for (const Case& c : cases) EXPECT_EQ(Platform::PlainFunctionName(c.demangled), c.plain) << c.demangled;
}

// ---- assertions and dialogs ----

namespace {

// Answers dialogs from a script and remembers what they showed.
class ScriptedDialogs : public Platform::IDialogProvider {
public:
  int ShowAssertionDialog(const Platform::AssertionDialogContent& content, void* parent) override {
    assertions.push_back(content.expression);
    lastParent = parent;
    return assertionAnswer;
  }
  // Caption and text are joined with a bar, so one string comparison covers both values and their
  // order.
  void ShowMessageBox(const char* caption, const char* text, void*) override {
    messageBoxes.push_back(std::string(caption) + "|" + text);
  }
  int ShowExceptionNotice(const char* header, const char* description, void*) override {
    notices.push_back(std::string(header) + "|" + description);
    // Closing the notice ends the matter there, so these tests need no answer for the report
    // dialog.
    return Platform::kNoticeClose;
  }
  int AskQuestion(const char*, const char*, void*) override { return Platform::kAnswerNo; }

  int assertionAnswer = Platform::kAssertIgnore;
  void* lastParent = nullptr;
  std::vector<std::string> assertions, messageBoxes, notices;
};

// Starts the shared kernel, then connects a recording logger and scripted dialogs to it. Both are
// members of the fixture and live for one test, while the kernel object stays.
class DialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    kernel.Init();
    kernel.SetLogger(&logger);
    Platform::SetDialogProvider(&dialogs);
  }
  void TearDown() override {
    // Unregistered before the fixture is destroyed, so that no pointer to its dialogs remains
    // behind.
    Platform::SetDialogProvider(nullptr);
    kernel.Shutdown();
  }
  void SetInteractive(bool interactive) {
    Core::CConfigSystem* config = kernel.GetConfigSystem();
    // The property need not exist after Init. It is added when absent and then set in either case,
    // so a test can switch back and forth.
    if (!config->ExistProperty("Kernel.bInteractive")) config->AddPropertyBool("Kernel.bInteractive", interactive);
    config->SetPropertyBool("Kernel.bInteractive", interactive);
  }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  RecordingLogger logger;
  ScriptedDialogs dialogs;
};

// Provides a frame with a known name. The file and line it passes are invented, which lets a test
// tell the values taken from the arguments ("Caller.cpp", 17) from those the walker finds by
// itself (FailurePathTests.cpp).
__attribute__((noinline)) Long AssertFromHere(const char* expression) {
  Long result = CErrorHandler::VarnothAssert(expression, "Caller.cpp", "AssertFromHere", 17);
  asm volatile("");  // keep the call a call, not a jump
  return result;
}

}  // namespace

TEST_F(DialogTest, NonInteractiveAssertionLogsItsSectionAndThrows) {
  SetInteractive(false);
  try {
    AssertFromHere("x > 0");
    FAIL() << "no exception";
  } catch (const CException& e) {
    EXPECT_STREQ(e.GetDescription(), "Assert Error");
  }
  EXPECT_TRUE(dialogs.assertions.empty());
  ASSERT_EQ(logger.sections, (std::vector<std::string>{"Varnoth Assert", "<end>"}));
  // Five fixed lines come first, then the trace, one log line for each frame. Seven makes sure
  // that more than the top frame was logged and that the indexes below exist.
  ASSERT_GE(logger.lines.size(), 7u);
  EXPECT_EQ(logger.lines[0], "");
  EXPECT_EQ(logger.lines[1], "Assert: x > 0");
  EXPECT_EQ(logger.lines[2], "FileName: Caller.cpp");
  EXPECT_EQ(logger.lines[3], "Line: 17");
  EXPECT_EQ(logger.lines[4], "FuncName: AssertFromHere");
  // The trace starts at the function containing the assertion; the handler's own frames are not
  // shown.
  EXPECT_EQ(logger.lines[5].rfind("[0] [0x", 0), 0u);
  EXPECT_NE(logger.lines[5].find("AssertFromHere!FailurePathTests.cpp"), std::string::npos) << logger.lines[5];
  for (ILogger::MsgType type : logger.types) EXPECT_EQ(type, ILogger::eMsgError);
}

TEST_F(DialogTest, AssertionMessageComesRightAfterTheEmptyLine) {
  SetInteractive(false);
  EXPECT_THROW(CErrorHandler::VarnothAssertMessage("ok()", "F.cpp", "Fn", 3, "it broke"), CException);
  ASSERT_GE(logger.lines.size(), 3u);
  EXPECT_EQ(logger.lines[0], "");
  // The user's message pushes the fixed lines down by one: the expression moves from index 1 to
  // index 2.
  EXPECT_EQ(logger.lines[1], "User message: it broke");
  EXPECT_EQ(logger.lines[2], "Assert: ok()");
}

TEST_F(DialogTest, DialogAnswersMapToResults) {
  // Abort is the one answer that throws, and ignoring for good is the one that returns 1.
  // Breaking, ignoring once and closing the dialog return 0, so the caller cannot tell these three
  // apart by the result.
  struct Case {
    int answer;
    Long result;
    bool throwsAbort;
  } cases[] = {
      {Platform::kAssertAbort, 0, true},   {Platform::kAssertBreak, 0, false},
      {Platform::kAssertIgnore, 0, false}, {Platform::kAssertIgnoreAlways, 1, false},
      {Platform::kDialogClosed, 0, false},
  };
  for (const Case& c : cases) {
    dialogs.assertionAnswer = c.answer;
    try {
      // When the call throws, neither this check nor the next one is reached, and the handler
      // judges the row instead. Together they catch both a missing exception and an unwanted one.
      EXPECT_EQ(AssertFromHere("cond"), c.result) << c.answer;
      EXPECT_FALSE(c.throwsAbort) << c.answer;
    } catch (const CException& e) {
      EXPECT_TRUE(c.throwsAbort) << c.answer;
      EXPECT_STREQ(e.GetDescription(), "Assert Abort");
    }
  }
  EXPECT_EQ(dialogs.assertions.size(), 5u);
}

TEST_F(DialogTest, DialogsHangOnTheMainWindowWhenItIsPublished) {
  int window = 0;
  void* handle = &window;
  // The property receives the address of a variable that holds the window handle, one level more
  // than the handle itself. The dialog must get the stored value, &window. An int will do as the
  // window, because the scripted dialogs merely record the pointer.
  kernel.GetConfigSystem()->AddPropertyPointer("Kelm.hWnd", &handle, static_cast<Core::CProperty::AttributeType>(11));
  AssertFromHere("parented");
  EXPECT_EQ(dialogs.lastParent, &window);
  // The registered variable lives on this function's stack, so the property has to go before the
  // function returns.
  kernel.GetConfigSystem()->RemoveProperty("Kelm.hWnd");
}

TEST_F(DialogTest, MessageBoxesAndNoticesAreSkippedWithNobodyThere) {
  // Two exceptions are needed because the notice's header depends on the dump: without one it
  // stays short, with one it names the file.
  CException plain("it failed", false, nullptr, nullptr, 0);
  CException dumped("it crashed", false, nullptr, nullptr, 0);
  dumped.SetMiniDumpFile("Dumps/a b.dmp");

  // With nobody at the screen the calls must return without asking the provider, since a dialog
  // would wait for an answer that never comes.
  SetInteractive(false);
  CErrorHandler::ShowMessageBox("Caption", "Text");
  CErrorHandler::ShowExceptionInfo(plain);
  EXPECT_TRUE(dialogs.messageBoxes.empty());
  EXPECT_TRUE(dialogs.notices.empty());

  SetInteractive(true);
  CErrorHandler::ShowMessageBox("Caption", "Text");
  CErrorHandler::ShowExceptionInfo(plain);
  CErrorHandler::ShowExceptionInfo(dumped);
  EXPECT_EQ(dialogs.messageBoxes, std::vector<std::string>{"Caption|Text"});
  // The order is that of the calls, and the path with its space appears in the header unchanged.
  EXPECT_EQ(dialogs.notices, (std::vector<std::string>{
                                 "Unhandled Varnoth Exception catched|it failed",
                                 "Unhandled Varnoth Exception catched. A minidump was created in Dumps/a b.dmp|it crashed",
                             }));
}

// ---- the walker ----

namespace Varnoth::Core {
// Lets the tests call the folder search directly. The buffer begins as an empty string, so a call
// that writes nothing gives an empty result.
struct StackWalkerProbe {
  static std::string FindDirectories(const char* folder) {
    char output[8192] = "";
    CStackWalker::GetInstance().FindDirectories(folder, output, sizeof output);
    return output;
  }
};
}  // namespace Varnoth::Core

namespace {

// Builds a stack of known depth and takes the trace at its deepest point. The work after the inner
// call keeps it from becoming a jump, which would fold the levels into one frame.
__attribute__((noinline)) int Recurse(int depth, std::string& trace) {
  if (depth == 0) {
    trace = Core::CStackWalker::GetInstance().GetStack(0);
    return 0;
  }
  int result = Recurse(depth - 1, trace);
  asm volatile("");
  return result + 1;
}

// Asks for four addresses only. Its own frame is not among them: the first one stored lies in its
// caller, which is why CallStoreFour exists.
__attribute__((noinline)) void StoreFour(void** addresses) {
  Core::CStackWalker::GetInstance().GetStack(addresses, 4);
  asm volatile("");
}

__attribute__((noinline)) void CallStoreFour(void** addresses) {
  StoreFour(addresses);
  asm volatile("");
}

}  // namespace

TEST(StackWalker, DescribesAddressesAndMissingOnes) {
  Core::CStackWalker& walker = Core::CStackWalker::GetInstance();
  EXPECT_STREQ(walker.GetInfoFromAddr(nullptr), "");
  // An address outside every module gives placeholder names, not an empty string; that is reserved
  // for null.
  EXPECT_STREQ(walker.GetInfoFromAddr(reinterpret_cast<void*>(0x10)), "<Unknown module>!<Unknown function>");
  std::string info = walker.GetInfoFromAddr(reinterpret_cast<void*>(&RaiseOptimized));
  EXPECT_NE(info.find("] CoreTests!RaiseOptimized!RaiseOptimized.cpp (line "), std::string::npos) << info;

  char module[64], file[64], tiny[10];
  walker.GetModuleInfoFromAddr(reinterpret_cast<void*>(&RaiseOptimized), module, sizeof module);
  EXPECT_TRUE(std::regex_match(module, std::regex(R"( \[0x[0-9A-F]{16}\] CoreTests)"))) << module;
  walker.GetFileInfoFromAddr(reinterpret_cast<void*>(&RaiseOptimized), file, sizeof file);
  EXPECT_STREQ(file, "RaiseOptimized.cpp");
  walker.GetFileInfoFromAddr(reinterpret_cast<void*>(0x10), file, sizeof file);
  EXPECT_STREQ(file, "<Unknown file>");
  // Ten bytes leave 10 - 6 = 4 characters, the five of the marker and the terminator.
  walker.GetModuleInfoFromAddr(reinterpret_cast<void*>(0x10), tiny, sizeof tiny);
  EXPECT_STREQ(tiny, "<Unk[...]");
  // Five bytes cannot hold the marker and its terminator, so the text is simply cut after four
  // characters.
  char tooSmallForTheMarker[5];
  walker.GetModuleInfoFromAddr(reinterpret_cast<void*>(0x10), tooSmallForTheMarker, sizeof tooSmallForTheMarker);
  EXPECT_STREQ(tooSmallForTheMarker, "<Unk");
}

// With no file descriptor left the walker cannot read the process's modules; the error raised
// meanwhile must still arrive, with a note in place of its trace.
void ARaiseWithoutAWorkingWalker() {
  // Makes the walker start over at its next use. Symbols loaded by then would let the trace
  // succeed in spite of the limit.
  Core::CStackWalker::GetInstance().Reload();
  rlimit none{0, 0};
  // Fills in the present hard limit, so that only the soft one is lowered to 0. Files already open
  // stay open; new ones are refused.
  getrlimit(RLIMIT_NOFILE, &none);
  none.rlim_cur = 0;
  setrlimit(RLIMIT_NOFILE, &none);
  try {
    Raise("the real error");
  } catch (const CException& e) {
    bool kept = std::string(e.GetDescription()) == "the real error" &&
                std::string(e.GetStackTrace()).rfind("[StackTrace unavailable: pSymInitialize", 0) == 0;
    // The exit codes keep the outcomes apart: 0 for an intact error with the note, 1 for a changed
    // one, 2 if Raise returned.
    std::_Exit(kept ? 0 : 1);
  }
  std::_Exit(2);
}

TEST(StackWalker, AWalkerThatCannotStartLeavesTheErrorAsItWas) {
  // In this style the child runs the program anew and does not continue a copy of the parent, so
  // what earlier tests left in memory plays no part. The lowered limit dies with the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ARaiseWithoutAWorkingWalker(), testing::ExitedWithCode(0), "");
}

TEST(StackWalker, TracesSkipFramesAndStayBounded) {
  Core::CStackWalker& walker = Core::CStackWalker::GetInstance();
  std::string deep;
  // Deep enough to overflow the trace text, which must then be 8191 characters and the terminator.
  // The marker is looked for in the last six characters.
  Recurse(150, deep);
  EXPECT_EQ(deep.size(), 8191u);
  EXPECT_NE(deep.find("[...]", deep.size() - 6), std::string::npos) << deep.substr(deep.size() - 20);
  EXPECT_EQ(deep.rfind("[0] [0x", 0), 0u);
  EXPECT_NE(deep.find("Recurse!FailurePathTests.cpp"), std::string::npos);

  // Skipping more frames than the stack has leaves nothing to print, which is an empty string and
  // no error.
  EXPECT_STREQ(walker.GetStack(100000), "");

  // Slots 4 and 5 lie beyond the count that is passed. The last one holds 1 and not null, so that
  // even a null written there would be noticed.
  void* addresses[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, reinterpret_cast<void*>(1)};
  CallStoreFour(addresses);
  for (int i = 0; i < 4; ++i) EXPECT_NE(addresses[i], nullptr) << i;
  EXPECT_EQ(addresses[4], nullptr);
  EXPECT_EQ(addresses[5], reinterpret_cast<void*>(1));
  // A stored address is where execution resumes after the call, which may already belong to the
  // next statement or function. One byte back lies inside the call itself.
  std::string first = walker.GetInfoFromAddr(static_cast<char*>(addresses[0]) - 1);
  EXPECT_NE(first.find("CallStoreFour!"), std::string::npos) << first;
}

TEST(StackWalker, AContextWithoutAnInstructionGivesABareFrame) {
  ucontext_t context{};
  getcontext(&context);
  // The rest of the context is real; only the instruction pointer is cleared. The frame keeps its
  // number but has no address or name, and the walk ends there.
  context.uc_mcontext.gregs[REG_RIP] = 0;
  EXPECT_STREQ(Core::CStackWalker::GetInstance().GetStack(&context, 0), "[0]\n");
}

TEST(StackWalker, FindsDebugFileFoldersSubFoldersFirst) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folders.
  fs::path root = fs::temp_directory_path() / ("walker-" + std::to_string(getpid()));
  fs::create_directories(root / "x" / "y");
  fs::create_directories(root / "z");
  std::ofstream(root / "main.debug") << "";
  std::ofstream(root / "x" / "y" / "deep.debug") << "";
  std::ofstream(root / "z" / "LOUD.DEBUG") << "";     // the extension counts in lower case only
  // This link leads back to the top, so a search that followed it would go round in circles.
  fs::create_directory_symlink(root, root / "x" / "loop");  // links are not followed
  std::string found = Core::StackWalkerProbe::FindDirectories(root.c_str());
  // Removed before the comparison, so the folder does not stay behind if the check fails.
  fs::remove_all(root);
  // A folder is listed only if it holds a matching file itself, so "x" is missing although "x/y"
  // is there. Every entry ends in a semicolon, the last one too.
  EXPECT_EQ(found, root.string() + "/x/y;" + root.string() + ";");
}

TEST(MiniDump, WritesTheThreadStateAndReadsItBack) {
  std::string path = (std::filesystem::temp_directory_path() / ("dump-" + std::to_string(getpid()) + ".dmp")).string();
  Core::CStackWalker& walker = Core::CStackWalker::GetInstance();
  // Without exception pointers there is no thread state to save, so no file may appear, not even
  // an empty one.
  walker.CreateMiniDump(path.c_str(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(path));

  ucontext_t context{};
  // Takes the registers of the running thread, so the stack they point to exists and can be copied
  // into the dump.
  getcontext(&context);
  Platform::ExceptionPointers pointers;
  // Signal and fault address are made up; nothing has faulted. They only have to come back from
  // the file unchanged.
  pointers.signal = 11;
  pointers.faultAddress = 0x1234;
  pointers.context = &context;
  walker.CreateMiniDump(path.c_str(), &pointers);

  Platform::DumpContents dump;
  std::string error;
  ASSERT_TRUE(Platform::ReadMiniDump(path.c_str(), dump, error)) << error;
  EXPECT_EQ(dump.threadId, static_cast<ULong>(gettid()));
  EXPECT_EQ(dump.signal, 11);
  EXPECT_EQ(dump.faultAddress, 0x1234u);
  bool sawRip = false;
  // Registers are found by name, so their order in the dump does not matter, and the flag also
  // catches a dump that lacks this one.
  for (const Platform::DumpRegister& reg : dump.registers) {
    if (reg.name == "rip") sawRip = reg.value == static_cast<UInt64>(context.uc_mcontext.gregs[REG_RIP]);
  }
  EXPECT_TRUE(sawRip);
  // The saved stack begins at the stack pointer of the context and not at that of the code writing
  // the dump.
  EXPECT_EQ(dump.stackAddress, static_cast<UInt64>(context.uc_mcontext.gregs[REG_RSP]));
  EXPECT_GT(dump.stack.size(), 64u);
  bool sawSelf = false, sawCore = false;
  for (const Platform::DumpModule& module : dump.modules) {
    // Path and build id must be present in the same entry, because the id is what ties a module to
    // its matching debug file.
    sawSelf |= module.path.find("CoreTests") != std::string::npos && !module.buildId.empty();
    sawCore |= module.path.find("Core.so") != std::string::npos && !module.buildId.empty();
  }
  EXPECT_TRUE(sawSelf);
  EXPECT_TRUE(sawCore);

  std::filesystem::remove(path);
}

TEST(CodePage, ConvertsWindows1252AndBack) {
  // In Windows-1252 the byte 80 is the euro sign, U+20AC, while 81 has no character assigned. It
  // is carried over as U+0081, so the way back restores the same byte.
  const char* text = "caf\xE9 \x80 \x81";
  const char16_t* wide = ToChar16(text);
  EXPECT_EQ(std::u16string(wide), u"caf\u00E9 \u20AC \u0081");
  EXPECT_STREQ(ToChar8(wide), text);
  // A character the code page lacks turns into a question mark, and the text after it is still
  // converted.
  EXPECT_STREQ(ToChar8(u"\u4E2D!"), "?!");
  std::string longText(2000, 'a');
  // The wide result is limited to 1023 characters and the terminator; longer input is cut there
  // without a marker.
  EXPECT_EQ(std::u16string(ToChar16(longText.c_str())).size(), 1023u);
}
