/*
 * Checks how configuration text becomes properties and how properties become text again. The
 * fixture mounts a real folder in the kernel; tests write settings.cfg there, load it and compare
 * values, types, attributes or the error text, while the saving tests read saved.cfg byte by byte
 * and load it back. The config system belongs to the kernel and already has entries of its own, so
 * the round trips remove those first. Two further tests make a save fail, through a file that
 * cannot be closed whole and through a limit on the file size.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "support/ErrorText.h"
#include "support/MemoryFile.h"
#include "support/KernelWithFolder.h"
#include "Platform/TestSupport.h"
#include "ConfigSystem.h"
#include "Kernel.h"
#include "support/RecordingLogger.h"
#include "VirtualFileSystem.h"

using namespace Varnoth;
using Varnoth::Core::CConfigSystem;
using Varnoth::Core::CException;
using Varnoth::Core::CKernel;
using Varnoth::Core::CProperty;
namespace fs = std::filesystem;

namespace {

constexpr ULong kDataFolder = 500;
// Registration and mounting must use the same number, since the mount finds the file system's
// factory by it.
constexpr ULong kUnclosableFileSystem = 9110;

// A file system whose one file takes every byte but cannot be closed whole.
class CUnclosableFileSystem : public CObject<CBaseObject, FileSystem::IFileSystem> {
public:
  const char* GetName() override { return "UnclosableFileSystem"; }
  void Reserved1() override {}
  const char* GetRoot() override { return "Unclosable/"; }
  bool Mount(const char*) override { return true; }
  void Reserved4() override {}
  const char* GetSystemPath(const char* virtualPath, const char*) override { return virtualPath; }
  // Only this one name is claimed, so lookups of other files are not caught by this file system.
  bool ExistFile(const char* systemPath) override { return std::string(systemPath) == "unclosable.cfg"; }
  AutoPtr<FileSystem::IFile> OpenFile(const char*, ULong) override {
    AutoPtr<CMemoryFile> file(new CMemoryFile(""));
    // The new object starts with a reference of its own and the AutoPtr adds another. Dropping the
    // first leaves the AutoPtr as the only owner; without this the file would leak.
    file->Release();
    file->closes = false;
    return AutoPtr<FileSystem::IFile>(file);
  }
  AutoPtr<FileSystem::IFileDirectory> FindDirectory(const char*) override { return AutoPtr<FileSystem::IFileDirectory>(); }
};

class ConfigTextFileTest : public KernelWithFolder {
protected:
  void SetUp() override {
    // The base class has to run first, because the kernel and the root folder used below come from
    // it.
    KernelWithFolder::SetUp();
    MountData(kDataFolder);
    config = kernel.GetConfigSystem();
    folder = root / "data";
  }

  void Load(const std::string& text) {
    // Binary mode keeps "\r\n" and "\n" exactly as the test wrote them. The temporary stream
    // closes at the end of the statement, so the text is on disk before loading starts. Old file
    // content is replaced, but properties from earlier loads stay.
    std::ofstream(folder / "settings.cfg", std::ios::binary) << text;
    config->LoadFromFile("settings.cfg");
  }
  std::string ErrorOfLoading(const std::string& text) {
    return ErrorOf([&] { Load(text); });
  }
  std::string Saved() {
    // SaveToFile does not create a file, so an empty one is put in place first. Reading in binary
    // mode keeps the line ends visible to the caller.
    std::ofstream(folder / "saved.cfg") << "";
    config->SaveToFile("saved.cfg");
    std::ifstream in(folder / "saved.cfg", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  const std::type_info& TypeOf(const char* key) { return config->GetProperty(key).GetType(); }

  // Borrowed from the kernel, so the fixture does not release it.
  CConfigSystem* config = nullptr;
  fs::path folder;
};

}  // namespace

TEST_F(ConfigTextFileTest, BlocksNameDomainsAndDottedNamesStayWhole) {
  Load("Kernel\r\n{\tbInteractive\n\n false\r\n}\nKernel.bInteractive false");
  // This key is split at the dot and reaches the property made by the block, which is a different
  // entry from the root's dotted one.
  EXPECT_FALSE(config->GetPropertyBool("Kernel.bInteractive"));
  EXPECT_EQ(config->GetProperty("Kernel.bInteractive").GetAttributes(), CProperty::eFromTextFile);
  // The top-level dotted name is a property of the root with the dot in its name.
  EXPECT_TRUE(config->FindSubDomain("")->ExistProperty("Kernel.bInteractive"));
}

TEST_F(ConfigTextFileTest, ValuesTakeTheirTypeFromTheirShape) {
  // A dot is enough to make a float, so "a.b" becomes 0.0; a lone quote is an empty string;
  // 99999999999 exceeds 32 bits and stops at 2147483647. The typed getters raise on a mismatch, so
  // the reads below check the types too.
  Load("Shapes { f 1.5 zero a.b l 42 s \"abc\" e \" yes true big 99999999999 }");
  EXPECT_TRUE(TypeOf("Shapes.f") == typeid(float));
  EXPECT_EQ(config->GetPropertyFloat("Shapes.f"), 1.5f);
  EXPECT_EQ(config->GetPropertyFloat("Shapes.zero"), 0.0f);
  EXPECT_EQ(config->GetPropertyInt32("Shapes.l"), 42);
  EXPECT_EQ(config->GetPropertyString("Shapes.s"), "abc");
  EXPECT_EQ(config->GetPropertyString("Shapes.e"), "");
  EXPECT_TRUE(config->GetPropertyBool("Shapes.yes"));
  EXPECT_EQ(config->GetPropertyInt32("Shapes.big"), 2147483647);  // saturated, not undefined
  EXPECT_EQ(config->GetProperty("Shapes.l").GetAttributes(), CProperty::eNone);
}

TEST_F(ConfigTextFileTest, CommentsAndBracesFollowTheTokenRules) {
  // "#" ends the token 1 and starts a comment. A value is taken whatever it looks like: "c" and
  // "inner" both swallow a "}" and become 0, so Block stays open, receives "after", and is closed
  // by the last brace.
  Load("a 1# a comment right after a token\r\nb 2 # another\r\nc }\nBlock { inner } after 3 }\n");
  EXPECT_EQ(config->GetPropertyInt32("a"), 1);
  EXPECT_EQ(config->GetPropertyInt32("b"), 2);
  EXPECT_EQ(config->GetPropertyInt32("c"), 0);               // "}" taken as a value
  EXPECT_EQ(config->GetPropertyInt32("Block.inner"), 0);     // and the block went on
  EXPECT_EQ(config->GetPropertyInt32("Block.after"), 3);

  Load("last 5");  // no final line end
  EXPECT_EQ(config->GetPropertyInt32("last"), 5);
}

TEST_F(ConfigTextFileTest, ErrorsNameTheInnermostOpenDomain) {
  struct Case {
    // The error names the block that was open when the text ended. In the first case Inner is
    // already closed, so it is Outer; outside all blocks the name is empty.
    std::string text;
    std::string error;
  } cases[] = {
      {"Outer { Inner { x 1 }", "Syntax Error in configuration file loading domain Outer"},
      {"Outer { Inner { x", "Syntax Error in configuration file loading domain Inner"},
      {"lonely", "Syntax Error in configuration file loading domain "},
      // A "}" that closes nothing is as broken as one that is missing: the rest must not vanish.
      {"Top { t 1 }\n}\nafter 4", "Syntax Error in configuration file loading domain "},
      {"}", "Syntax Error in configuration file loading domain "},
      {std::string(300 * 4, ' ').replace(0, 0, [] {
         std::string deep;
         // Adds 300 blocks that are never closed, to check deep nesting. The replace call
         // overwrites nothing, so the 1200 blanks follow them as a long tail.
         for (int i = 0; i < 300; ++i) deep += "d {\n";
         return deep;
       }()),
       "Syntax Error in configuration file loading domain d"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOfLoading(c.text), c.error);
  EXPECT_TRUE(config->ExistProperty("Outer.Inner.x"));  // what loaded before the error stays
  EXPECT_TRUE(config->ExistProperty("Top.t"));
  config->AddPropertyBool("Flag.b", true);
  // The property exists as a flag, so the word has to be read as one; for a new property the shape
  // would decide.
  EXPECT_EQ(ErrorOfLoading("Flag { b yes }"), "The boolean value yes doesn't exist");
  // An empty file is valid and raises nothing.
  EXPECT_EQ(ErrorOfLoading("").rfind("<no error>", 0), 0u);
  fs::remove(folder / "settings.cfg");
  try {
    config->LoadFromFile("missing.cfg");
    FAIL();
  } catch (const CException& e) {
    EXPECT_STREQ(e.GetDescription(), "Can't open missing.cfg, file not found");
  }
}

TEST_F(ConfigTextFileTest, ReloadingSetsExistingValuesInTheirOwnType) {
  Load("R { s \"abc\" l 1 f 1.5 b true }");
  // The properties exist now, so their types rule and not the shape of the new text: 7.9 is cut to
  // 7, and 3 becomes 3.0.
  Load("R { s \"abc\" l 7.9 f 3 b false }");
  EXPECT_EQ(config->GetPropertyString("R.s"), "\"abc\"");  // the whole token, quotes included
  EXPECT_EQ(config->GetPropertyInt32("R.l"), 7);
  EXPECT_EQ(config->GetPropertyFloat("R.f"), 3.0f);
  EXPECT_FALSE(config->GetPropertyBool("R.b"));

  // A file never changes what its owner protects.
  Long counter = 5;
  config->AddPropertyPointer("Stats.iCount", &counter, CProperty::eReadOnly);
  config->AddProperty("Kelm.bWndActive", false, CProperty::ePrivate);
  // Protected entries are skipped without an error, so the load as a whole still succeeds.
  Load("Stats { iCount 99 } Kelm { bWndActive true }");
  EXPECT_EQ(counter, 5);
  EXPECT_FALSE(config->GetPropertyBool("Kelm.bWndActive"));
  // The property points at a local variable while the kernel's config system lives on after this
  // body, so it must go first.
  config->RemoveProperty("Stats.iCount");
}

TEST_F(ConfigTextFileTest, SavedFilesLoadBackToTheSameValues) {
  config->RemoveSubDomain("Kernel");
  config->RemoveSubDomain("CPU");
  config->AddPropertyInt32("Game.iLives", -3);
  config->AddPropertyFloat("Game.fSpeed", 2.25f);
  // The values stress the number format: many digits, tiny, huge and infinite. 2.0 must be written
  // so that it does not come back as an integer. Since -0.0 equals 0.0, the comparison below does
  // not check its sign.
  const float floats[] = {3.14159274f, 1e-7f, 2.0f, -0.0f, 3.0e38f, std::numeric_limits<float>::infinity()};
  for (std::size_t i = 0; i < std::size(floats); ++i) config->AddPropertyFloat(("Floats.f" + std::to_string(i)).c_str(), floats[i]);
  config->AddPropertyBool("Game.bSound", true);
  config->AddPropertyString("Game.Player.sName", "Ada");
  config->AddPropertyString("Game.Player.sEmpty", "");
  std::string saved = Saved();
  EXPECT_NE(saved.find("Game\r\n{\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\tiLives\t-3\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\t\tsName\t\"Ada\"\r\n"), std::string::npos);
  // Player's brace, a blank line, then Game's brace: inner domains follow the properties, and each
  // block ends with a blank line.
  EXPECT_NE(saved.find("\t}\r\n\r\n}\r\n\r\n"), std::string::npos);

  // With the old entries gone, the load must create each property from the text alone, which makes
  // the type check below meaningful.
  config->RemoveSubDomain("Game");
  config->RemoveSubDomain("Floats");
  config->LoadFromFile("saved.cfg");
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    std::string key = "Floats.f" + std::to_string(i);
    ASSERT_TRUE(TypeOf(key.c_str()) == typeid(float)) << key;
    EXPECT_EQ(config->GetPropertyFloat(key.c_str()), floats[i]) << key;
  }
  EXPECT_EQ(config->GetPropertyInt32("Game.iLives"), -3);
  EXPECT_EQ(config->GetPropertyFloat("Game.fSpeed"), 2.25f);
  EXPECT_TRUE(config->GetPropertyBool("Game.bSound"));
  EXPECT_EQ(config->GetPropertyString("Game.Player.sName"), "Ada");
  EXPECT_EQ(config->GetPropertyString("Game.Player.sEmpty"), "");

  // Saving opens the file as it is: one that does not exist yet is not found.
  try {
    config->SaveToFile("new.cfg");
    FAIL();
  } catch (const CException& e) {
    EXPECT_STREQ(e.GetDescription(), "Can't open new.cfg, file not found");
  }
}

TEST_F(ConfigTextFileTest, SavedFilesListNamesInOrderSoThatALoadAndSaveChangesNothing) {
  config->RemoveSubDomain("Kernel");  // texts with blanks, which do not read back
  config->RemoveSubDomain("CPU");
  // Names sort by character code: capitals before small letters and digits before letters, giving
  // Mid, alpha, b10, b2, beta, zeta. For the same reason Zed comes before mid.
  const char* names[] = {"zeta", "alpha", "Mid", "beta", "b2", "b10"};
  for (const char* name : names) config->AddPropertyInt32((std::string("Order.") + name).c_str(), 1);
  for (const char* domain : {"Zed", "mid", "Able"}) config->AddPropertyInt32((std::string("Order.") + domain + ".x").c_str(), 2);
  const std::string expected =
      "Order\r\n{\r\n"
      "\tMid\t1\r\n\talpha\t1\r\n\tb10\t1\r\n\tb2\t1\r\n\tbeta\t1\r\n\tzeta\t1\r\n"
      "\tAble\r\n\t{\r\n\t\tx\t2\r\n\t}\r\n\r\n"
      "\tZed\r\n\t{\r\n\t\tx\t2\r\n\t}\r\n\r\n"
      "\tmid\r\n\t{\r\n\t\tx\t2\r\n\t}\r\n\r\n"
      "}\r\n\r\n";
  // Cuts out only the Order block, as the file may hold other domains. The cut has the expected
  // length, so a longer or shorter block shifts the text and fails.
  auto block = [&](const std::string& saved) {
    std::size_t start = saved.find("Order\r\n");
    return start == std::string::npos ? std::string("<no block>") : saved.substr(start, expected.size());
  };
  EXPECT_EQ(block(Saved()), expected);

  // Read back, the domain is built in the file's order; saved again, it comes out the same.
  config->RemoveSubDomain("Order");
  config->LoadFromFile("saved.cfg");
  EXPECT_EQ(block(Saved()), expected);
}

TEST_F(ConfigTextFileTest, ASaveWhoseFileCannotBeClosedWholeIsAnError) {
  // The factory must be registered before the mount below asks for it by number. Its cast goes
  // through IBaseObject to settle which ICommon base is handed over.
  kernel.RegisterObject(
      kUnclosableFileSystem, "None",
      [] { return static_cast<ICommon*>(static_cast<IBaseObject*>(new CUnclosableFileSystem)); }, "");
  kernel.GetVirtualFileSystem()->MountFileSystem(kUnclosableFileSystem, "Unclosable", "./");
  config->AddPropertyString("Game.Player.sName", "Ada");
  EXPECT_EQ(ErrorOf([&] { config->SaveToFile("unclosable.cfg"); }), "Can't write unclosable.cfg");
}

TEST_F(ConfigTextFileTest, ASaveThatDoesNotFitIsAnErrorAndKeepsTheEarlierFile) {
  std::ofstream(folder / "saved.cfg") << "earlier";
  // The name alone has 40 characters, well above the 16 bytes allowed below.
  config->AddPropertyString("Game.Player.sName", "a name longer than the disk has room for");
  // In this style the child process starts the test program afresh and runs this test up to the
  // exit statement.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The size limit applies to a whole process, so it is set in a child that ends right away. The
  // child exits with 0 only if the error text matches.
  EXPECT_EXIT(
      {
        Platform::Testing::LimitFileSize(16);
        std::_Exit(ErrorOf([&] { config->SaveToFile("saved.cfg"); }) == "Can't write saved.cfg" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  std::ifstream in(folder / "saved.cfg", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "earlier");
}
