/*
 * Checks a logger client and the tool it talks to over a local socket, from both ends. Tests with
 * the real tool drive CLogger objects and then compare the record file, where the tool notes what
 * it received, with the messages the calls should have sent. Where a peer must answer wrongly, a
 * scripted listener in this process takes the tool's address instead, and the decoder is fed raw
 * bytes through a socket pair. The fixture sets environment variables and the working directory,
 * which belong to the whole process, so they must be in place before a tool or logger starts and
 * be undone after both have gone.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Logger.h"
#include "diagnostics/LoggerProtocol.h"
#include "Platform/LocalSocket.h"
#include "Platform/Process.h"
#include "Platform/TestSupport.h"

using namespace Varnoth;
using namespace Varnoth::Core::LoggerProtocol;
using Varnoth::Core::CLogger;
namespace fs = std::filesystem;
namespace Testing = Varnoth::Platform::Testing;

namespace {

using Clock = std::chrono::steady_clock;

// The clock is monotonic, so a change of the system time can neither cut a wait short nor stretch
// it.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each test gets its own private socket folder, record file and working directory, so that tests
// running side by side never meet each other's tool.
class LoggerTest : public ::testing::Test {
protected:
  // The environment has to be complete before a test starts a tool, because the tool takes its
  // socket folder and its record file from there.
  void SetUp() override {
    // The process id keeps parallel test processes apart. Tests of one process share the name, so
    // whatever an aborted run left there is removed first.
    m_root = fs::temp_directory_path() / ("varnoth-logger-" + std::to_string(Platform::CurrentProcessId()));
    fs::remove_all(m_root);
    fs::create_directories(m_root / "run");
    // A folder is created with the mode the umask leaves, often 0755. Replacing that with
    // owner-only access gives the runtime folder the privacy such a folder is expected to have.
    fs::permissions(m_root / "run", fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(m_root / "work");
    Testing::SetEnvironment("XDG_RUNTIME_DIR", (m_root / "run").c_str());
    Testing::SetEnvironment("VARNOTH_LOGGER_RECORD", (m_root / "record.txt").c_str());
    m_previousDirectory = fs::current_path();
    fs::current_path(m_root / "work");
  }

  // The order matters: the process leaves the folder before it is deleted, and EndTools runs while
  // the socket folder and the record still exist, since it probes the one and reads process ids
  // from the other.
  void TearDown() override {
    fs::current_path(m_previousDirectory);
    EndTools();
    Testing::SetEnvironment("VARNOTH_LOGGER_RECORD", nullptr);
    Testing::SetEnvironment("XDG_RUNTIME_DIR", nullptr);
    fs::remove_all(m_root);
  }

  // Puts the real tool where CLogger looks for it, relative to the working directory.
  void InstallTool() {
    fs::path folder = m_root / "work" / "VarnothEngine" / "Tools" / "Loggers" / "Skrivel";
    fs::create_directories(folder);
    fs::create_symlink(SKRIVEL_PROGRAM, folder / "skrivel");
  }

  // Starts the tool and waits until it answers, for tests of what follows the start: a loaded
  // machine may take longer to start the tool than a logger waits for it.
  void StartTool() {
    // Started directly and not by a logger, so a test that calls this needs no InstallTool.
    ASSERT_TRUE(Platform::StartProgram(SKRIVEL_PROGRAM));
    Clock::time_point start = Clock::now();
    while (!ToolAnswers() && SecondsSince(start) < 10.0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop ends on an answer or after ten seconds; asking again tells which it was.
    ASSERT_TRUE(ToolAnswers());
  }

  // Must agree with the address the tool and the logger work out for themselves: the folder
  // "varnoth" below XDG_RUNTIME_DIR, then the tool's name.
  fs::path ToolSocket() const { return m_root / "run" / "varnoth" / kToolName; }

  // Being able to connect counts as an answer. Nothing is sent, so a probe adds no line to the
  // record and the exact message counts in the tests hold.
  bool ToolAnswers() const { return Platform::CLocalChannel::Connect(ToolSocket().string()) != nullptr; }

  // Every message the tools received, one line each, without the tools' start lines.
  std::vector<std::string> Received() const {
    std::vector<std::string> lines;
    for (const std::string& line : RecordLines()) {
      // Searching backwards from position 0 can match only at the very start, so this is a test
      // for the prefix "start\t".
      if (line.rfind("start\t", 0) != 0) lines.push_back(line);
    }
    return lines;
  }

  // One id for each tool that started, in the order of the record. A start line is "start\t" and
  // the id: from "start\t4711" the six leading characters are skipped and 4711 remains.
  std::vector<std::uint32_t> ToolProcessIds() const {
    std::vector<std::uint32_t> ids;
    for (const std::string& line : RecordLines()) {
      if (line.rfind("start\t", 0) == 0) ids.push_back(static_cast<std::uint32_t>(std::stoul(line.substr(6))));
    }
    return ids;
  }

  fs::path m_root;

private:
  // Reads the file afresh on each call, so a test sees what the tool has written up to now.
  // Without a file, as when no tool ever started, the list is empty and no error is raised.
  std::vector<std::string> RecordLines() const {
    std::vector<std::string> lines;
    std::ifstream file(m_root / "record.txt");
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  // A tool ends by itself once its last logger has gone; one that still answers after a while
  // is ended by its process id.
  void EndTools() {
    Clock::time_point start = Clock::now();
    while (ToolAnswers() && SecondsSince(start) < 3.0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // With no tool answering there is nobody to end, and the recorded ids may by now belong to
    // other processes.
    if (!ToolAnswers()) return;
    for (std::uint32_t id : ToolProcessIds()) Testing::TerminateProcess(id);
  }

  fs::path m_previousDirectory;
};

// No tool runs at first, so the constructor has to start the installed one. The inner braces
// destroy the logger before the record is read, because the detach is sent when it ends.
TEST_F(LoggerTest, StartsTheToolFromTheRunTreeAndAttachesAndDetaches) {
  InstallTool();
  { CLogger logger; }
  ASSERT_EQ(ToolProcessIds().size(), 1u);
  EXPECT_EQ(Received(), (std::vector<std::string>{
                            "identify",
                            "attach\t" + std::to_string(Platform::CurrentProcessId()),
                            "detach",
                        }));
}

// A section is sent with the depth before it opens, and an end with the depth after it closes. A
// goes out at 0 and B at 1, lines inside both at 2, then the ends at 1 and 0; the unmatched end
// takes 0 to -1.
TEST_F(LoggerTest, SectionsAndLinesCarryTheirDepthsAndTypes) {
  StartTool();
  {
    CLogger logger;
    logger.CreateSection("A", ILogger::eMsgError);
    logger.CreateSection("B", ILogger::eMsgInfo);
    logger.Log("first", ILogger::eMsgUsage, "second", "value %d", 7);
    // 42 is none of the types used elsewhere here, and it must arrive unchanged. The short form
    // has no first label, which shows as an empty field in the record.
    logger.Log(static_cast<ILogger::MsgType>(42), "only", "short form");
    logger.EndSection(ILogger::eMsgInfo);
    logger.EndSection(ILogger::eMsgError);
    logger.Clear();
    logger.ToForeground(reinterpret_cast<void*>(0x12AB));
    // The depth is a plain counter: an unmatched end goes below zero.
    logger.EndSection(ILogger::eMsgInfo);
  }
  std::vector<std::string> received = Received();
  // Guards the erase below, which would step past the end of a shorter list.
  ASSERT_GE(received.size(), 2u);
  received.erase(received.begin(), received.begin() + 2);  // the handshake
  // Fields are separated by tabs. The newline that ends a log text is recorded as a backslash and
  // an n, so that a message stays on one line; the window handle appears as sixteen hexadecimal
  // digits.
  EXPECT_EQ(received, (std::vector<std::string>{
                          "open\t0\t2\tA",
                          "open\t1\t1\tB",
                          "line\t2\t3\tfirst\tsecond\tvalue 7\\n",
                          "line\t2\t42\t\tonly\tshort form\\n",
                          "close\t1\t1",
                          "close\t0\t2",
                          "clear",
                          "foreground\t00000000000012AB",
                          "close\t-1\t1",
                          "detach",
                      }));
}

// A label holds 127 characters: 128 are cut to 122 plus the five of "[...]", 127 again. A section
// name holds 1022, so 1023 become 1017 plus the mark. A formatted text is cut at 1022 without a
// mark, which leaves room for its newline.
TEST_F(LoggerTest, TextsLongerThanTheirFieldsAreCut) {
  StartTool();
  const std::string a127(127, 'a');
  const std::string a128(128, 'a');
  const std::string n1022(1022, 'n');
  const std::string n1023(1023, 'n');
  const std::string t2000(2000, 't');
  const std::string cut = "[...]";
  {
    CLogger logger;
    logger.Log(a127.c_str(), ILogger::eMsgInfo, a128.c_str(), "x");
    logger.Log(a128.c_str(), ILogger::eMsgInfo, a127.c_str(), "x");
    logger.CreateSection(n1022.c_str(), ILogger::eMsgInfo);
    logger.CreateSection(n1023.c_str(), ILogger::eMsgInfo);
    logger.Log(ILogger::eMsgInfo, "", "%s", t2000.c_str());
    const char* empty = "";
    // An empty format still sends a line, which holds nothing but the newline.
    logger.Log(ILogger::eMsgInfo, "", empty, 0);
  }
  std::vector<std::string> received = Received();
  // The two messages of the handshake, four lines, two sections and the detach. The sections are
  // left open, which is why the last two lines have depth 2.
  ASSERT_EQ(received.size(), 9u);
  EXPECT_EQ(received[2], "line\t0\t1\t" + a127 + "\t" + std::string(122, 'a') + cut + "\tx\\n");
  EXPECT_EQ(received[3], "line\t0\t1\t" + std::string(122, 'a') + cut + "\t" + a127 + "\tx\\n");
  EXPECT_EQ(received[4], "open\t0\t1\t" + n1022);
  EXPECT_EQ(received[5], "open\t1\t1\t" + std::string(1017, 'n') + cut);
  EXPECT_EQ(received[6], "line\t2\t1\t\t\t" + std::string(1022, 't') + "\\n");
  EXPECT_EQ(received[7], "line\t2\t1\t\t\t\\n");
}

// The copy takes over the depth of 1 and sends no identify or attach of its own, yet it does send
// a detach when it ends. The original must still be able to log after that, so the record holds
// two detaches for one attach.
TEST_F(LoggerTest, ACopyTalksToTheSameToolAndDetachesAgain) {
  StartTool();
  {
    CLogger logger;
    logger.CreateSection("A", ILogger::eMsgInfo);
    {
      CLogger copy(logger);
      copy.Log(ILogger::eMsgInfo, "", "from the copy");
    }
    logger.Log(ILogger::eMsgInfo, "", "from the original");
  }
  std::vector<std::string> received = Received();
  ASSERT_EQ(received.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(received.begin() + 2, received.end()), (std::vector<std::string>{
                                                                                 "open\t0\t1\tA",
                                                                                 "line\t1\t1\t\t\tfrom the copy\\n",
                                                                                 "detach",
                                                                                 "line\t1\t1\t\t\tfrom the original\\n",
                                                                                 "detach",
                                                                             }));
}

// InstallTool is not called, so there is nothing to start and the constructor does all its waiting
// before it returns. The lower bound proves that it waits between attempts; the upper one leaves
// room for a slow machine.
TEST_F(LoggerTest, WithoutAToolItGivesUpAfterTenAttemptsAndSendsNothing) {
  Clock::time_point start = Clock::now();
  CLogger logger;
  double seconds = SecondsSince(start);
  EXPECT_GE(seconds, 0.95);
  EXPECT_LT(seconds, 3.0);

  logger.CreateSection("A", ILogger::eMsgInfo);
  logger.Log(ILogger::eMsgInfo, "", "lost");
  logger.EndSection(ILogger::eMsgInfo);
  logger.Clear();
  logger.ToForeground(nullptr);
  // No tool ran, so there is no record file and the list is empty.
  EXPECT_TRUE(Received().empty());

  EXPECT_STREQ(logger.GetName(), "CLogger");
  EXPECT_EQ(logger.GetImplID(), 5u);
  // An object with several bases can have a different address for each, so the expected pointer is
  // converted to ILogger before the comparison.
  EXPECT_EQ(logger.GetInterface(ILogger::iid), static_cast<ILogger*>(&logger));
  EXPECT_NE(logger.GetInterface(ICommon::iid), nullptr);
  EXPECT_NE(logger.GetInterface(IBaseObject::iid), nullptr);
  // An id the logger does not support gives null.
  EXPECT_EQ(logger.GetInterface(3), nullptr);
}

// The logger connects while the tool is alive, then the tool is killed under it. The calls are
// timed only after the socket has stopped answering, so the time the tool takes to die does not
// count.
TEST_F(LoggerTest, CallsAfterTheToolHasEndedReturnPromptly) {
  StartTool();
  CLogger logger;
  std::vector<std::uint32_t> tools = ToolProcessIds();
  ASSERT_EQ(tools.size(), 1u);
  ASSERT_TRUE(Testing::TerminateProcess(tools[0]));
  Clock::time_point start = Clock::now();
  while (ToolAnswers() && SecondsSince(start) < 3.0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(ToolAnswers());

  // Writing to a connection whose reader has gone must neither end this process nor wait.
  start = Clock::now();
  logger.Log(ILogger::eMsgInfo, "", "lost");
  logger.CreateSection("A", ILogger::eMsgInfo);
  logger.Log(ILogger::eMsgInfo, "", "not sent");
  logger.Clear();
  // One limit for all four calls together.
  EXPECT_LT(SecondsSince(start), 2.0);
}

// Others must not be able to plant a tool for the user's programs to talk to.
TEST_F(LoggerTest, ThePrivateFolderIsOnlyTheUsers) {
  std::string folder;
  ASSERT_TRUE(Platform::GetPrivateSocketFolder(folder));
  EXPECT_EQ(fs::path(folder), m_root / "run" / "varnoth");
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);

  // Mode 0755 lets others look in, and that alone is enough for a refusal, although the folder
  // still belongs to the user.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  EXPECT_FALSE(Platform::GetPrivateSocketFolder(folder));

  // Relies on the refused call having left the path in the string. The folder is empty, so a plain
  // remove succeeds and makes room for a link of the same name, which must be refused too.
  fs::remove(folder);
  fs::create_directory_symlink(m_root / "work", folder);
  EXPECT_FALSE(Platform::GetPrivateSocketFolder(folder));
}

// Only a program of the same user may talk to the tool, and the logger talks only to a tool of
// its own user. Here the other user connects to a socket it may open: both ends must refuse.
TEST_F(LoggerTest, NeitherEndTalksToAnotherUser) {
  if (!Testing::CanActAsAnotherUser()) GTEST_SKIP() << "needs root to act as a second user";
  fs::path shared = m_root / "shared";
  fs::create_directory(shared);
  // Folder and socket are opened to everybody, so that a refusal can come only from the check of
  // the user and not from the file permissions.
  fs::permissions(shared, fs::perms::all);
  const std::string address = (shared / "socket").string();
  std::unique_ptr<Platform::CLocalListener> listener = Platform::CLocalListener::Listen(address);
  ASSERT_NE(listener, nullptr);
  fs::permissions(address, fs::perms::all);

  // Runs in a child process, so the dropped privileges do not stick to the test. The exit code
  // tells the outcomes apart: 0 for a refused connection, 1 for one that was made, 3 if the
  // privileges could not be dropped.
  EXPECT_EXIT(
      {
        if (!Testing::DropPrivileges()) std::exit(3);
        std::exit(Platform::CLocalChannel::Connect(address) == nullptr ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  // The other user's connection did arrive, and is refused.
  ASSERT_EQ(Platform::WaitForInput({listener->Handle()}, 2000).size(), 1u);
  // Input was pending on the listener, so null here means that a connection was turned away and
  // not that none had come.
  EXPECT_EQ(listener->Accept(), nullptr);
}

// A stand-in for the tool, answering as a test tells it to.
class CFakeTool {
public:
  using Policy = std::function<ULong(const Message&)>;

  // Listens where a logger will look for the tool. If that fails, m_listener stays null, no thread
  // is started and IsListening reports it. The thread is started in the body, when all the members
  // it uses have been built.
  explicit CFakeTool(Policy policy) : m_policy(std::move(policy)) {
    std::string address;
    if (GetToolAddress(address)) m_listener = Platform::CLocalListener::Listen(address);
    if (m_listener) m_thread = std::thread([this] { Serve(); });
  }

  // Serve looks at the flag at least every 20 ms or so, its longest wait for input, so the join is
  // short. It must come before the members are destroyed, since the thread uses them.
  ~CFakeTool() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }

  bool IsListening() const { return m_listener != nullptr; }

  // Returns a copy taken under the lock, because Serve may append at any moment.
  std::vector<std::string> Received() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
  }

  // A request is told by its first value, a record by its second. Detach is an attach request
  // whose second value is kDetach. A record that is neither a line nor an opening is taken for a
  // close.
  static std::string Describe(const Message& message) {
    if (message.message == kRequest) {
      if (message.first == eAttach) return message.second == kDetach ? "detach" : "attach";
      return message.first == eIdentify ? "identify" : message.first == eClear ? "clear" : "request";
    }
    return message.second == eLogLine ? "line" : message.second == eOpenSection ? "open" : "close";
  }

private:
  void Serve() {
    std::vector<std::unique_ptr<Platform::CLocalChannel>> peers;
    while (!m_stop) {
      // The listener has index 0 and peer i has index i + 1, hence the index - 1 below. The list
      // is rebuilt each round because peers come and go.
      std::vector<int> handles{m_listener->Handle()};
      for (const auto& peer : peers) handles.push_back(peer->Handle());
      for (std::size_t index : Platform::WaitForInput(handles, 20)) {
        if (index == 0) {
          if (auto peer = m_listener->Accept()) peers.push_back(std::move(peer));
          continue;
        }
        Message message;
        if (!ReceiveMessage(*peers[index - 1], message)) {
          // Only empties the slot: erasing it here would shift the indexes that are still to be
          // handled in this round. The empty slots are removed after the loop.
          peers[index - 1].reset();
          continue;
        }
        {
          std::lock_guard<std::mutex> lock(m_mutex);
          m_received.push_back(Describe(message));
        }
        // The message is recorded before it is answered, so a test whose logger has had its reply
        // finds the message in Received.
        SendReply(*peers[index - 1], m_policy(message));
      }
      std::erase_if(peers, [](const auto& peer) { return !peer; });
    }
  }

  Policy m_policy;
  std::unique_ptr<Platform::CLocalListener> m_listener;
  std::thread m_thread;
  // Written by the test's thread and read by the serving one, hence atomic.
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<std::string> m_received;
};

// Answers the handshake, and everything else with `otherwise`, except `refused`, answered with 0.
CFakeTool::Policy AcknowledgeAllBut(const std::string& refused) {
  // The text is captured by value because the policy lives on in the fake tool after the argument
  // has gone.
  return [refused](const Message& message) -> ULong {
    std::string kind = CFakeTool::Describe(message);
    if (kind == refused) return 0;
    return kind == "identify" ? kIdentification : kAcknowledge;
  };
}

TEST_F(LoggerTest, APeerThatAnswersIdentifyWronglyGetsNoAttach) {
  // Answers identify with the code that is right for other messages but not for this one, so the
  // logger must not take the peer for its tool.
  CFakeTool tool([](const Message&) -> ULong { return kAcknowledge; });
  ASSERT_TRUE(tool.IsListening());
  {
    CLogger logger;
    logger.CreateSection("A", ILogger::eMsgInfo);
  }
  std::vector<std::string> received = tool.Received();
  // Compares with a list of the same length, so that a wrong message and a wrong number of
  // messages fail separately.
  EXPECT_EQ(received, std::vector<std::string>(received.size(), "identify"));
  EXPECT_EQ(received.size(), 11u);  // the first look-up and ten attempts
}

TEST_F(LoggerTest, ARefusedSectionOrClearDisconnectsForGood) {
  struct Case {
    const char* refused;
    std::function<void(CLogger&)> call;
  };
  const Case cases[] = {
      {"open", [](CLogger& logger) { logger.CreateSection("A", ILogger::eMsgInfo); }},
      {"close", [](CLogger& logger) { logger.EndSection(ILogger::eMsgInfo); }},
      {"clear", [](CLogger& logger) { logger.Clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    // Made anew for each case: the one before has to give up the address first, which it does at
    // the end of the loop body.
    CFakeTool tool(AcknowledgeAllBut(c.refused));
    ASSERT_TRUE(tool.IsListening());
    {
      CLogger logger;
      c.call(logger);
      logger.Log(ILogger::eMsgInfo, "", "not sent");
      logger.CreateSection("B", ILogger::eMsgInfo);
    }
    // The refused message is the last one. Neither the line, nor section B, nor a detach from the
    // destructor may follow it.
    EXPECT_EQ(tool.Received(), (std::vector<std::string>{"identify", "attach", c.refused}));
  }
}

TEST_F(LoggerTest, AnUnansweredLogLineKeepsTheTool) {
  CFakeTool tool(AcknowledgeAllBut("line"));
  ASSERT_TRUE(tool.IsListening());
  {
    CLogger logger;
    logger.Log(ILogger::eMsgInfo, "", "unanswered");
    logger.CreateSection("A", ILogger::eMsgInfo);
  }
  // Unlike a refused section, the line answered with 0 does not end the connection: the section
  // and the detach still arrive.
  EXPECT_EQ(tool.Received(), (std::vector<std::string>{"identify", "attach", "line", "open", "detach"}));
}

// ---- what any peer may send the tool ----

void PutLittleEndian(std::vector<Byte>& out, UInt64 value, std::size_t bytes) {
  // The lowest byte goes first: 0x0102 in four bytes becomes 02 01 00 00. At most eight bytes may
  // be asked for, as a wider shift would be undefined.
  for (std::size_t i = 0; i < bytes; ++i) out.push_back(static_cast<Byte>(value >> (8 * i)));
}

// A bare request: four bytes of message, then two values of eight bytes, the second of them 0.
std::vector<Byte> RequestBytes(ULong message, UInt64 request) {
  std::vector<Byte> bytes;
  PutLittleEndian(bytes, message, 4);
  PutLittleEndian(bytes, request, 8);
  PutLittleEndian(bytes, 0, 8);
  return bytes;
}

// A record whose text is "x", with the given kind, depth and announced size.
std::vector<Byte> RecordBytes(UInt64 kind, Long depth, ULong size = kRecordSize) {
  std::vector<Byte> bytes;
  PutLittleEndian(bytes, kRecord, 4);
  PutLittleEndian(bytes, 0, 8);
  PutLittleEndian(bytes, kind, 8);
  // Only the announced size varies. The bytes that follow stay the same, so the case of the wrong
  // size differs from a good record in this field alone.
  PutLittleEndian(bytes, size, 4);
  // A negative depth travels as its two's complement: -1 becomes FF FF FF FF.
  PutLittleEndian(bytes, static_cast<ULong>(depth), 4);
  PutLittleEndian(bytes, ILogger::eMsgInfo, 4);
  // Two empty labels, all zeros. The text is then "x" and zeros up to its full size.
  bytes.resize(bytes.size() + 2 * kLabelSize, 0);
  bytes.push_back('x');
  bytes.resize(bytes.size() + kTextSize - 1, 0);
  return bytes;
}

// The decoder serves every peer, the tool's and any other: it lets only the protocol's messages
// through, and no depth that would make a receiver build a huge indent.
TEST(LoggerProtocolTest, TheDecoderTakesOnlyTheProtocolsMessagesAndBoundsTheDepth) {
  struct Case {
    const char* what;
    std::vector<Byte> bytes;
    bool accepted;
    Long depth;
  };
  // A depth out of range is pulled to the nearest limit and the record is kept, while an unknown
  // kind, size or message refuses it. The kind with bit 32 set would pass for a line if it were
  // narrowed to 32 bits before the check.
  const Case cases[] = {
      {"a line", RecordBytes(eLogLine, 3), true, 3},
      {"an unmatched end", RecordBytes(eCloseSection, -1), true, -1},
      {"a section far too deep", RecordBytes(eOpenSection, INT32_MAX), true, kMaxDepth},
      {"an end far below zero", RecordBytes(eCloseSection, INT32_MIN), true, -kMaxDepth},
      {"a record of an unknown kind", RecordBytes(3, 0), false, 0},
      {"a known kind in the low half of a wider one", RecordBytes(0x100000000 | eLogLine, 0), false, 0},
      {"a record of the wrong size", RecordBytes(eLogLine, 0, kRecordSize - 1), false, 0},
      {"identify", RequestBytes(kRequest, eIdentify), true, 0},
      {"an unknown request", RequestBytes(kRequest, 5), false, 0},
      {"an unknown message", RequestBytes(kRequest - 1, eIdentify), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    Platform::CLocalChannel sender(ends[0]), receiver(ends[1]);
    // Sent and received on one thread, which works because a whole message fits into the socket's
    // buffer.
    ASSERT_TRUE(sender.Send(c.bytes.data(), c.bytes.size()));
    Message message;
    bool accepted = ReceiveMessage(receiver, message);
    EXPECT_EQ(accepted, c.accepted);
    if (accepted && c.accepted && message.message == kRecord) {
      EXPECT_EQ(message.record.depth, c.depth);
      EXPECT_STREQ(message.record.text, "x");
    }
  }
}

// A peer need not be a logger: whatever it sends, the tool stays up for everyone.
TEST_F(LoggerTest, TheToolWithstandsAnyPeer) {
  StartTool();
  CLogger logger;
  auto peer = Platform::CLocalChannel::Connect(ToolSocket().string());
  ASSERT_NE(peer, nullptr);
  LoggerRecord deep;
  deep.depth = INT32_MAX;
  deep.type = ILogger::eMsgInfo;
  std::strcpy(deep.text, "deep\n");
  // This connection has made no handshake, and its record is acknowledged all the same. The depth
  // arrives as INT32_MAX and is recorded as kMaxDepth.
  EXPECT_EQ(SendRecord(*peer, eLogLine, deep), kAcknowledge);
  EXPECT_EQ(SendRecord(*peer, static_cast<RecordKind>(3), deep), 0u);  // not a message: the peer is dropped

  logger.Log(ILogger::eMsgInfo, "", "still here");
  std::vector<std::string> received = Received();
  ASSERT_GE(received.size(), 2u);
  // The first two entries are the logger's own handshake, made before the peer connected. The
  // logger is still alive here, so there is no detach.
  EXPECT_EQ(std::vector<std::string>(received.begin() + 2, received.end()),
            (std::vector<std::string>{"line\t" + std::to_string(kMaxDepth) + "\t1\t\t\tdeep\\n",
                                      "line\t0\t1\t\t\tstill here\\n"}));
}

}  // namespace
