#pragma once
// A started kernel whose virtual file system holds a temporary data folder of the test's own
// (mounted first, writable) and the shipped data, with the grob manager running as the window
// layer starts it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ConfigSystem.h"
#include "GrobTestSupport.h"
#include "Kelm/IKelmSubSystem.h"
#include "VirtualFileSystem.h"
#include "Voxadel/IGrobManager.h"

class GrobFileTest : public GrobTest {
protected:
  static constexpr Varnoth::ULong kDataFolder = 500;
  static constexpr Varnoth::ULong kPack = 501;
  static constexpr Varnoth::ULong kWritableFolder = 65583;

  void SetUp() override {
    GrobTest::SetUp();
    root = std::filesystem::temp_directory_path() /
           ("voxadel-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data/Dat");
    vfs = kernel.GetVirtualFileSystem();
    subsystem = kernel.CreateObject(Varnoth::ULong(737427));
    ASSERT_NE(subsystem.Get(), nullptr);
    subsystem->Init();
    manager = subsystem;
  }
  void TearDown() override {
    if (subsystem != nullptr) subsystem->Shutdown();
    manager = nullptr;
    subsystem = nullptr;
    GrobTest::TearDown();
    std::filesystem::remove_all(root);
  }

  // The test's folder first, then the shipped data (its own Dat/Grobs/...), so that a file the test
  // writes hides the shipped one of that path.
  void MountFolders() {
    vfs->MountFileSystem(kDataFolder, Data().c_str(), "./");
    MountShippedData();
  }
  void MountShippedData() { MountAfterTestFolder(SHIPPED_DATA_DIR, "shipped"); }
  // Folders of one file system are looked in by the order of their paths, not of their mounts: a
  // folder mounted through a link of this name beside the test's folder ("data") comes after it,
  // wherever the checkout lies.
  void MountAfterTestFolder(const std::filesystem::path& folder, const char* linkName) {
    const std::filesystem::path link = root / linkName;
    if (!std::filesystem::exists(link)) std::filesystem::create_directory_symlink(folder, link);
    vfs->MountFileSystem(kDataFolder, link.c_str(), "./");
  }
  void MountWritable() { vfs->MountFileSystem(kWritableFolder, Data().c_str(), "./"); }

  std::string Data() const { return (root / "data").string(); }
  void Write(const std::string& relativePath, const std::string& text) const { WriteTo(root / "data" / relativePath, text); }
  static void WriteTo(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> Load(const char* file, const char* name = "") {
    Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> grob;
    manager->LoadInstance(grob, manager->GetDefaultParent(), file, name, 0);
    return grob;
  }
  Varnoth::ULong RootCount() { return manager->GetRootGrobContainer()->GetNumSubGrobs(); }

  std::filesystem::path root;
  Varnoth::Core::CVirtualFileSystem* vfs = nullptr;
  Varnoth::AutoPtr<Varnoth::Kelm::IKelmSubSystem> subsystem;
  Varnoth::AutoPtr<Varnoth::Voxadel::IGrobManager> manager;
};

// Reading a grob's properties as text, for comparisons.
template <class T>
T Value(Varnoth::Voxadel::IGrob* grob, const char* name) {
  T value{};
  EXPECT_TRUE(grob->GetProperty(name, value)) << name;
  return value;
}

inline Varnoth::Voxadel::IGrob* Child(Varnoth::Voxadel::IGrob* grob, Varnoth::ULong index) {
  Varnoth::Voxadel::IGrobContainer* container = ContainerOf(grob);
  return container != nullptr ? container->GetSubGrob(index) : nullptr;
}
