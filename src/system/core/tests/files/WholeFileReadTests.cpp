// Reading a whole file through the virtual file system, and the readers that use it: a file the
// tree listed may be gone from the disk when it is read, and each reader then answers its own
// error, never a fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "ICommand.h"
#include "MemoryManager.h"
#include "SmtpClient.h"
#include "diagnostics/ErrorReport.h"
#include "mail/ScriptedSmtpServer.h"
#include "support/KernelWithFolder.h"

using namespace Varnoth;
using Varnoth::Core::CException;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

constexpr ULong kDataFolder = 500;

// The description of the error a call raised, marked when it was a machine fault.
std::string Outcome(const std::function<void()>& call) {
  try {
    call();
  } catch (const CException& e) {
    return std::string(e.GetCriticalFlag() ? "fault: " : "") + e.GetDescription();
  }
  return "<no error>";
}

class WholeFileReadTest : public KernelWithFolder {
protected:
  void SetUp() override {
    KernelWithFolder::SetUp();
    MountData(kDataFolder);
  }
  void Write(const std::string& path, const std::string& bytes) {
    fs::create_directories((root / "data" / path).parent_path());
    std::ofstream(root / "data" / path, std::ios::binary) << bytes;
  }
  // A file the tree lists, then deleted from the disk behind its back.
  void ListThenDelete(const std::string& path) {
    Write(path, "listed");
    EXPECT_TRUE(vfs->ExistFile(path.c_str())) << path;
    fs::remove(root / "data" / path);
  }
};

TEST_F(WholeFileReadTest, ReadsEveryByteOrRaisesNamingTheFile) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7);  // zero bytes and line ends among them
  Write("Dat/Whole.bin", bytes);
  Write("Dat/Empty.txt", "");
  ListThenDelete("Dat/Gone.txt");

  EXPECT_EQ(vfs->ReadWholeFile("dat\\WHOLE.bin"), bytes);
  EXPECT_EQ(vfs->ReadWholeFile("Dat/Empty.txt"), "");
  EXPECT_EQ(Outcome([&] { vfs->ReadWholeFile("Dat/Missing.txt"); }), "Can't open Dat/Missing.txt, file not found");
  EXPECT_EQ(Outcome([&] { vfs->ReadWholeFile("Dat/Gone.txt"); }), "Can't open Dat/Gone.txt, file not found");
  EXPECT_EQ(Outcome([&] { vfs->ReadWholeFile("Dat"); }), "Can't open Dat, file not found");
}

// A file larger than the heap can hold is refused before anything is allocated for it, and the
// heap goes on serving: its fatal state would take every later allocation with it.
TEST_F(WholeFileReadTest, AFileLargerThanTheHeapCanHoldIsRefusedAndTheHeapGoesOn) {
  Core::CMemoryManager* heap = kernel.GetMemoryManager();
  ASSERT_NE(heap, nullptr);
  const UInt64 largest = heap->GetLargestAllocatable();
  if (largest >= 0xFFFFFFFFull) GTEST_SKIP() << "the heap takes any size a file can have";
  Write("Dat/Huge.bin", "");
  fs::resize_file(root / "data" / "Dat/Huge.bin", largest + 1);  // sparse: no disk is used

  EXPECT_THAT(Outcome([&] { vfs->ReadWholeFile("Dat/Huge.bin"); }),
              HasSubstr("Can't read Dat/Huge.bin, " + std::to_string(largest + 1) + " bytes do not fit"));
  EXPECT_FALSE(Core::CMemoryManager::m_bFatalError);
  Write("Dat/Small.txt", "still read");
  EXPECT_EQ(vfs->ReadWholeFile("Dat/Small.txt"), "still read");
}

// Each reader of whole files in Core, once: the listed file is deleted before the read.
TEST_F(WholeFileReadTest, AListedFileGoneBeforeTheReadGivesEachReadersOwnError) {
  Core::CConfigSystem* config = kernel.GetConfigSystem();
  // The kept crash reports go beside the dumps, under the current folder.
  fs::path previousFolder = fs::current_path();
  fs::current_path(Data());
  config->AddPropertyString("Kernel.ReportMail", "support@varnoth.test");
  config->AddPropertyString("Kernel.MailServer", "127.0.0.1");
  config->AddPropertyInt32("Kernel.iMailServerPort", 0);

  struct Case {
    const char* reader;
    const char* file;
    std::function<void(const char* file)> read;
    std::string error;
  } cases[] = {
      {"configuration text file", "Dat/Settings.txt", [&](const char* file) { config->LoadFromFile(file); },
       "Can't open Dat/Settings.txt, file not found"},
      {"console script", "Dat/Scripts/Gone.qxs",
       [&](const char* file) {
         ICommand* console = static_cast<ICommand*>(config->GetProperty("ExecScript").GetInterface(ICommand::iid));
         console->Exec((std::string("ExecScript ") + file).c_str());
       },
       "Can't ExecScript(\"Dat/Scripts/Gone.qxs\"). File not found"},
      {"mail attachment", "Dumps/Mailed.dmp",
       [&](const char* file) {
         ScriptedSmtpServer mailServer;
         Core::SmtpClient client;
         client.m_sFromAddress = "crash@varnoth.test";
         client.AddRecipient("support@varnoth.test");
         client.AddAttachment(file);
         client.Connect("127.0.0.1", mailServer.Port());
         client.SendMail();
       },
       "Can't open Dumps/Mailed.dmp, file not found"},
      // The report dialog logs the failure and goes on, however often the report is sent again.
      {"crash report sent twice", "Dumps/Reported.dmp",
       [&](const char* file) {
         CException crash("Exception Access Violation at 0x0000000000401000", false, "[0] frame\n", nullptr, 0);
         crash.SetMiniDumpFile(file);
         std::string failures;
         for (int time = 0; time < 2; ++time) {
           ScriptedSmtpServer mailServer;
           config->SetPropertyInt32("Kernel.iMailServerPort", mailServer.Port());
           logger.lines.clear();
           if (Core::SendErrorReport(crash, "I clicked X")) Raise("sent");
           for (const std::string& line : logger.lines) {
             if (line.rfind("Can't", 0) == 0) failures += line + "|";
           }
         }
         Raise(failures.c_str());
       },
       "Can't open Dumps/Reported.dmp, file not found|Can't open Dumps/Reported.dmp, file not found|"},
  };
  for (const Case& c : cases) {
    ListThenDelete(c.file);
    EXPECT_EQ(Outcome([&] { c.read(c.file); }), c.error) << c.reader;
  }
  fs::current_path(previousFolder);
}

}  // namespace
