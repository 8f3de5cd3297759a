#include <gtest/gtest.h>

#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "Platform/MiniDump.h"

using namespace Varnoth;

namespace {

class MiniDumpTest : public testing::Test {
protected:
  void TearDown() override { std::filesystem::remove(path); }

  // Writes a dump of this thread's state as getcontext captured it.
  void WriteDump() {
    getcontext(&context);
    Platform::ExceptionPointers pointers;
    pointers.signal = 7;
    pointers.faultAddress = 0xABCD;
    pointers.context = &context;
    ASSERT_TRUE(Platform::WriteMiniDump(path.c_str(), pointers));
  }

  std::string path = (std::filesystem::temp_directory_path() / ("platform-" + std::to_string(getpid()) + ".dmp")).string();
  ucontext_t context{};
};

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
    if (reg.name == "rsp") sawRsp = reg.value == static_cast<UInt64>(context.uc_mcontext.gregs[REG_RSP]);
  }
  EXPECT_TRUE(sawRsp);
  EXPECT_EQ(dump.stackAddress, static_cast<UInt64>(context.uc_mcontext.gregs[REG_RSP]));
  EXPECT_GT(dump.stack.size(), 64u);
  EXPECT_LE(dump.stack.size(), 64u * 1024u);
  bool sawSelf = false, sawPlatform = false;
  for (const Platform::DumpModule& module : dump.modules) {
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
  EXPECT_FALSE(Platform::ReadMiniDump(path.c_str(), dump, error));
  EXPECT_FALSE(error.empty());

  std::FILE* notADump = std::fopen(path.c_str(), "wb");
  std::fputs("MZ this is something else", notADump);
  std::fclose(notADump);
  EXPECT_FALSE(Platform::ReadMiniDump(path.c_str(), dump, error));

  WriteDump();
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 10);
  EXPECT_FALSE(Platform::ReadMiniDump(path.c_str(), dump, error));
}

TEST_F(MiniDumpTest, NoDumpIsWrittenWhereNoFileCanBeMade) {
  getcontext(&context);
  Platform::ExceptionPointers pointers;
  pointers.context = &context;
  EXPECT_FALSE(Platform::WriteMiniDump("/nonexistent-folder/x.dmp", pointers));
}

TEST_F(MiniDumpTest, AFaultsDumpIsNamedAfterItsDateAndTimeInTheDumpsFolder) {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("dumps-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  setenv("TZ", "UTC", 1);
  setenv("LC_ALL", "C", 1);
  tzset();
  const std::time_t when = 1797399759;  // 16 December 2026, 05:42:39 UTC
  EXPECT_EQ(Platform::MakeDumpPath(when), "Dumps/16.Dec.2026 05.42.39.dmp");
  EXPECT_TRUE(std::filesystem::is_directory("Dumps"));
  path = (folder / Platform::MakeDumpPath(when + 3600)).string();  // the folder is there already
  EXPECT_EQ(std::filesystem::path(path).filename(), "16.Dec.2026 06.42.39.dmp");
  WriteDump();
  EXPECT_TRUE(std::filesystem::exists(path));
  unsetenv("LC_ALL");
  unsetenv("TZ");
  tzset();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}
