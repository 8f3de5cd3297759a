// The loader as the launcher uses it: from the working directory, never a second Core.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Kernel.h"
#include "Platform/Modules.h"
#include "VarnothEngine/KernelLoader.h"

namespace {

namespace fs = std::filesystem;
using Varnoth::Core::CKernel;
using Varnoth::Core::IKernel;

// Runs a test from another working directory and comes back.
class WorkingDirectory {
public:
  // The old folder is stored by the initializer before the body changes it; reversed, the
  // destructor would return to the wrong place.
  explicit WorkingDirectory(const fs::path& folder) : m_previous(fs::current_path()) { fs::current_path(folder); }
  ~WorkingDirectory() { fs::current_path(m_previous); }

private:
  fs::path m_previous;
};

class KernelLoaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps simultaneous runs apart, and remove_all clears what an earlier process
    // with the same id may have left.
    folder = fs::temp_directory_path() / ("varnoth-loader-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "VarnothEngine");
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
};

// Modules are counted by file name alone, so a Core.so from another folder would raise the count
// to 2.
long CoresInProcess() {
  std::vector<Varnoth::Platform::LoadedModule> modules;
  Varnoth::Platform::ListLoadedModules(modules);
  return std::count_if(modules.begin(), modules.end(),
                       [](const auto& module) { return fs::path(module.path).filename() == "Core.so"; });
}

TEST_F(KernelLoaderTest, HandsOutTheKernelOfTheCoreAlreadyInTheProcess) {
  WorkingDirectory run(RUN_DIR);
  IKernel* kernel = LoadVarnothKernel();
  EXPECT_EQ(kernel, static_cast<IKernel*>(&CKernel::GetInstance()));
  // This gives back the loader's own dlopen reference, not the one the process already had.
  EXPECT_EQ(UnloadVarnothKernel(), 0);
  // The process's own Core stays; a second load finds it again.
  EXPECT_EQ(LoadVarnothKernel(), kernel);
  EXPECT_EQ(UnloadVarnothKernel(), 0);
  EXPECT_EQ(CoresInProcess(), 1);
}

TEST_F(KernelLoaderTest, RefusesACoreThatIsNotTheOneInTheProcess) {
  // The copy has the same bytes but another inode, and the loader compares device and inode, so it
  // counts as a different Core.
  fs::copy_file(fs::path(RUN_DIR) / "VarnothEngine" / "Core.so", folder / "VarnothEngine" / "Core.so");
  WorkingDirectory other(folder);
  EXPECT_EQ(LoadVarnothKernel(), nullptr);
  EXPECT_EQ(CoresInProcess(), 1);
  EXPECT_EQ(UnloadVarnothKernel(), 0);
}

TEST_F(KernelLoaderTest, FindsNothingWhereTheWorkingDirectoryHasNoCore) {
  // SetUp made an empty VarnothEngine folder, so stat fails on the Core's path and the loader
  // returns null before it tries dlopen.
  WorkingDirectory other(folder);
  EXPECT_EQ(LoadVarnothKernel(), nullptr);
  EXPECT_EQ(UnloadVarnothKernel(), 0);
}

}  // namespace
