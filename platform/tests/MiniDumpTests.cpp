/*
 * Checks crash dumps by a round trip: the calling thread's captured context is written to a file,
 * then read back through the library or the separate listing tool and compared with what went in.
 * Missing, foreign and truncated files must be refused, and a stack that runs into unreadable
 * memory must be cut short. A second fixture checks how dump files are named and created, in a
 * temporary working directory. It changes the process's directory, zone and locale variables, so
 * its set-up and clean-up steps depend on their order.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/MiniDump.h"

using namespace Varnoth;

namespace {

class MiniDumpTest : public testing::Test {
protected:
  // Removing a file that does not exist is no error here, so tests that never write a dump need no
  // special case.
  void TearDown() override { std::filesystem::remove(path); }

  // Writes a dump of this thread's state as getcontext captured it.
  void WriteDump() {
    // The captured stack pointer lies in this call's own stack, which is still live while the dump
    // is written below. The context is a fixture member so that a test can compare its registers
    // with the dump afterwards.
    getcontext(&context);
    Platform::ExceptionPointers pointers;
    pointers.signal = 7;
    pointers.faultAddress = 0xABCD;
    pointers.context = &context;
    ASSERT_TRUE(Platform::WriteMiniDump(path.c_str(), pointers));
  }

  // The process id keeps test processes running side by side from overwriting each other's dumps.
  std::string path = (std::filesystem::temp_directory_path() / ("platform-" + std::to_string(getpid()) + ".dmp")).string();
  ucontext_t context{};
};

// Runs the listing tool through the shell and gathers its standard output; the quotes keep a path
// with spaces in one argument. A non-zero exit still returns the output, but behind a marker, so a
// failing test prints what the tool said.
std::string ListingOf(const std::string& path) {
  std::FILE* pipe = popen((std::string(VDUMP_PATH) + " '" + path + "'").c_str(), "r");
  if (pipe == nullptr) return "";
  std::string listing;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) listing.append(buffer, n);
  return pclose(pipe) == 0 ? listing : "vdump failed:\n" + listing;
}

}  // namespace

TEST_F(MiniDumpTest, ADumpHoldsTheThreadsRegistersModulesAndStack) {
  WriteDump();
  Platform::DumpContents dump;
  std::string error;
  ASSERT_TRUE(Platform::ReadMiniDump(path.c_str(), dump, error)) << error;
  EXPECT_EQ(dump.threadId, static_cast<ULong>(gettid()));
  EXPECT_EQ(dump.signal, 7);
  EXPECT_EQ(dump.faultAddress, 0xABCDu);
  bool sawRsp = false;
  for (const Platform::DumpRegister& reg : dump.registers) {
    // A missing "rsp" entry and one with a wrong value both leave the flag false, so one check
    // after the loop covers both.
    if (reg.name == "rsp") sawRsp = reg.value == static_cast<UInt64>(context.uc_mcontext.gregs[REG_RSP]);
  }
  EXPECT_TRUE(sawRsp);
  // The stack grows downwards on x86-64, so a copy that starts at the stack pointer and runs
  // upwards holds the frames in use.
  EXPECT_EQ(dump.stackAddress, static_cast<UInt64>(context.uc_mcontext.gregs[REG_RSP]));
  EXPECT_GT(dump.stack.size(), 64u);
  EXPECT_LE(dump.stack.size(), 64u * 1024u);
  bool sawSelf = false, sawPlatform = false;
  for (const Platform::DumpModule& module : dump.modules) {
    // One module must satisfy both conditions at once; the flag then stays set whatever modules
    // follow.
    sawSelf |= module.path.find("PlatformTests") != std::string::npos && !module.buildId.empty();
    sawPlatform |= module.path.find("Platform.so") != std::string::npos && module.loadAddress != 0;
  }
  EXPECT_TRUE(sawSelf);
  EXPECT_TRUE(sawPlatform);
}

TEST_F(MiniDumpTest, TheReaderToolListsWhatTheDumpHolds) {
  WriteDump();
  std::string listing = ListingOf(path);
  for (const std::string& expected : {"Thread: " + std::to_string(gettid()), std::string("  rip    0x"),
                                      std::string("Platform.so"), std::string("Stack at 0x")}) {
    EXPECT_NE(listing.find(expected), std::string::npos) << expected << "\n" << listing;
  }
}

TEST_F(MiniDumpTest, DamagedOrMissingDumpsAreRefused) {
  Platform::DumpContents dump;
  std::string error;
  // Nothing has been written to the path yet, so this is the missing file, and the reader has to
  // give a reason.
  EXPECT_FALSE(Platform::ReadMiniDump(path.c_str(), dump, error));
  EXPECT_FALSE(error.empty());

  std::FILE* notADump = std::fopen(path.c_str(), "wb");
  std::fputs("MZ this is something else", notADump);
  std::fclose(notADump);
  EXPECT_FALSE(Platform::ReadMiniDump(path.c_str(), dump, error));

  WriteDump();
  // The dump was whole a moment ago, so losing its last 10 bytes is the sole reason to refuse it.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 10);
  EXPECT_FALSE(Platform::ReadMiniDump(path.c_str(), dump, error));
}

// A stack pointer near the end of readable memory: the dump keeps what can be read and stops.
TEST_F(MiniDumpTest, TheStackIsCopiedAsFarAsItCanBeRead) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  auto* memory = static_cast<Byte*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(memory, MAP_FAILED);
  // Protection works on whole pages, so the first page stays readable up to its last byte and the
  // second cannot be read at all.
  mprotect(memory + page, page, PROT_NONE);
  // Each byte holds its own distance from the coming stack pointer, so the first and last values
  // read back show that the copy is neither shifted nor short.
  for (std::size_t i = 0; i < 100; ++i) memory[page - 100 + i] = static_cast<Byte>(i);
  getcontext(&context);
  // Changes the captured copy alone; the running thread keeps its real stack. With 4096-byte pages
  // the pointer is at offset 3996, which leaves 4096 - 3996 = 100 readable bytes.
  context.uc_mcontext.gregs[REG_RSP] = reinterpret_cast<greg_t>(memory + page - 100);
  Platform::ExceptionPointers pointers;
  pointers.context = &context;
  ASSERT_TRUE(Platform::WriteMiniDump(path.c_str(), pointers));
  // The memory must stay mapped until the dump is written; the checks below need just the file.
  munmap(memory, 2 * page);

  Platform::DumpContents dump;
  std::string error;
  ASSERT_TRUE(Platform::ReadMiniDump(path.c_str(), dump, error)) << error;
  ASSERT_EQ(dump.stack.size(), 100u);
  EXPECT_EQ(dump.stack[0], 0);
  EXPECT_EQ(dump.stack[99], 99);
}

TEST_F(MiniDumpTest, NoDumpIsWrittenWhereNoFileCanBeMade) {
  getcontext(&context);
  Platform::ExceptionPointers pointers;
  pointers.context = &context;
  EXPECT_FALSE(Platform::WriteMiniDump("/nonexistent-folder/x.dmp", pointers));
}

// Dump names, made in a folder of their own under a fixed zone and locale.
class DumpNamingTest : public testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(folder);
    // The expected names are relative, such as "Dumps/...", so they resolve inside this folder,
    // which has to exist before it can be entered.
    std::filesystem::current_path(folder);
    setenv("TZ", "UTC", 1);
    setenv("LC_ALL", "C", 1);
    tzset();
    // Comes after the zone and locale are set; TearDown calls it again once they are unset, so
    // that later tests do not name dumps under this fixture's settings.
    Platform::PrepareDumpNaming();
  }
  void TearDown() override {
    unsetenv("LC_ALL");
    unsetenv("TZ");
    tzset();
    Platform::PrepareDumpNaming();
    // The process leaves the folder before it is deleted, or its working directory would no longer
    // exist.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
  }
  std::string Create(std::time_t when) {
    char path[128];
    EXPECT_TRUE(Platform::CreateDumpFile(when, path, sizeof path)) << path;
    return path;
  }

  // Initialised when the fixture is constructed, before SetUp changes the directory.
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("dumps-" + std::to_string(getpid()));
  static constexpr std::time_t kWhen = 1797399759;  // 16 December 2026, 05:42:39 UTC
};

TEST_F(DumpNamingTest, AFaultsDumpIsNamedAfterItsDateAndTimeInTheDumpsFolder) {
  // The cases share one folder, so each needs a different second, or a number would be added to
  // its name. -86401 is one day and one second before the epoch, hence 23.59.59 on 30 December. -1
  // is what time() returns on failure, so it gives question marks instead of a date.
  struct Case {
    std::time_t when;
    const char* name;
  } cases[] = {
      {kWhen, "Dumps/16.Dec.2026 05.42.39.dmp"},
      {kWhen + 3600, "Dumps/16.Dec.2026 06.42.39.dmp"},  // the folder is there already
      {951782400, "Dumps/29.Feb.2000 00.00.00.dmp"},
      {-86401, "Dumps/30.Dec.1969 23.59.59.dmp"},
      {static_cast<std::time_t>(-1), "Dumps/??.???.???? ??.??.???.dmp"},
  };
  for (const Case& c : cases) {
    std::string path = Create(c.when);
    EXPECT_EQ(path, c.name);
    namespace fs = std::filesystem;
    ASSERT_TRUE(fs::exists(path));
    // Creating the file only claims the name; the contents come from a later WriteMiniDump.
    EXPECT_EQ(fs::file_size(path), 0u);
    // The dump holds the process's memory: its owner alone may read it.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  }
}

TEST_F(DumpNamingTest, ADumpOfTheSameSecondTakesTheNextFreeNumber) {
  std::filesystem::create_directory("Dumps");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // first Create. With (2) taken, the second dump goes on to (3), and the earlier file must keep
  // its contents.
  std::ofstream("Dumps/16.Dec.2026 05.42.39 (2).dmp") << "earlier";
  EXPECT_EQ(Create(kWhen), "Dumps/16.Dec.2026 05.42.39.dmp");
  EXPECT_EQ(Create(kWhen), "Dumps/16.Dec.2026 05.42.39 (3).dmp");
  EXPECT_EQ(Create(kWhen), "Dumps/16.Dec.2026 05.42.39 (4).dmp");
  std::ifstream kept("Dumps/16.Dec.2026 05.42.39 (2).dmp");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "earlier");
}

TEST_F(DumpNamingTest, ADumpThatCannotBeMadeKeepsItsNameAndSaysSo) {
  // A plain file holds the folder's name, so no folder can be made there and no dump opened inside
  // it. The path is filled in even so, which lets the caller report the name that failed.
  std::ofstream("Dumps") << "a file where the folder belongs";
  char path[128];
  EXPECT_FALSE(Platform::CreateDumpFile(kWhen, path, sizeof path));
  EXPECT_STREQ(path, "Dumps/16.Dec.2026 05.42.39.dmp");
}

TEST_F(DumpNamingTest, AWrittenDumpReplacesTheEmptyFileItsNameMade) {
  std::string name = Create(kWhen);
  ucontext_t context{};
  getcontext(&context);
  Platform::ExceptionPointers pointers;
  pointers.context = &context;
  // The file already exists and is empty, so writing has to accept an existing file.
  ASSERT_TRUE(Platform::WriteMiniDump(name.c_str(), pointers));
  Platform::DumpContents dump;
  std::string error;
  EXPECT_TRUE(Platform::ReadMiniDump(name.c_str(), dump, error)) << error;
}
