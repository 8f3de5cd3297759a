#pragma once
// A started kernel with the engine's libraries loaded (the file systems among them) and a
// temporary folder for the test's files, "data", removed afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "Kernel.h"
#include "support/RecordingLogger.h"
#include "VirtualFileSystem.h"

class KernelWithFolder : public ::testing::Test {
protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("varnoth-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data");
    kernel.Init();
    kernel.SetLogger(&logger);
    kernel.RegisterDirectory(ENGINE_DIR);
    vfs = kernel.GetVirtualFileSystem();
  }
  void TearDown() override {
    kernel.Shutdown();
    std::filesystem::remove_all(root);
  }

  std::string Data() const { return (root / "data").string(); }
  // Mounts the data folder at the root of the virtual tree.
  void MountData(Varnoth::ULong implID) { vfs->MountFileSystem(implID, Data().c_str(), "./"); }

  Varnoth::Core::CKernel& kernel = Varnoth::Core::CKernel::GetInstance();
  RecordingLogger logger;
  Varnoth::Core::CVirtualFileSystem* vfs = nullptr;
  std::filesystem::path root;
};
