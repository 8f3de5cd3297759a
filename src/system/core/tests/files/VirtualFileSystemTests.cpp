/*
 * Exercises the virtual file system, which joins host folders, packs and links into one tree whose
 * names ignore case, against real files in a temporary folder. Tests write files or packs to the
 * disk, mount them, then look up, list, create or link names and compare the result with the disk
 * and with the exact error texts. A mount is found again by its id, its normalised source and its
 * target, so these must match the ones it was mounted with. Steps that change the process, such as
 * a umask or a size limit, or that end it in the middle of a save, run in the child process of an
 * exit test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ErrorText.h"
#include "support/KernelWithFolder.h"
#include "ConfigSystem.h"
#include "Kernel.h"
#include "PackFormat.h"
#include "Platform/TestSupport.h"
#include "support/RecordingLogger.h"
#include "VirtualFileSystem.h"

using namespace Varnoth;
using namespace Varnoth::FileSystem;
using Varnoth::Core::CException;
using Varnoth::Core::CKernel;
using Varnoth::Core::CVirtualFileSystem;
namespace fs = std::filesystem;

namespace {

// Ids that tell MountFileSystem which kind of file system to create; the last one is registered by
// the test that uses it.
constexpr ULong kDataFolder = 500;
constexpr ULong kPack = 501;
constexpr ULong kWritableFolder = 65583;
constexpr ULong kRecordingFileSystem = 9100;

// A file system that holds a fixed list of files and remembers how it was asked to open them.
class CRecordingFileSystem : public CObject<CBaseObject, IFileSystem> {
public:
  // Static because the kernel creates the object through a factory and the test holds no pointer
  // to it.
  static ULong lastMode;
  const char* GetName() override { return "RecordingFileSystem"; }
  void Reserved1() override {}
  const char* GetRoot() override { return m_root.c_str(); }
  // Takes any source. "Recorder" is kept as "Recorder/", the form in which the mount is looked up
  // later.
  bool Mount(const char* source) override {
    m_root = NormalizeDirectoryPath(source);
    return true;
  }
  void Reserved4() override {}
  const char* GetSystemPath(const char* virtualPath, const char*) override { return virtualPath; }
  bool ExistFile(const char* systemPath) override { return CompareNames(systemPath, "known.txt") == 0; }
  // Hands out no file: the mode that arrives here, after the virtual file system has adjusted it,
  // is all the test needs.
  AutoPtr<IFile> OpenFile(const char*, ULong mode) override {
    lastMode = mode;
    return AutoPtr<IFile>();
  }
  AutoPtr<IFileDirectory> FindDirectory(const char*) override { return AutoPtr<IFileDirectory>(); }

private:
  std::string m_root;
};
ULong CRecordingFileSystem::lastMode = 0;

// ICommon is reached by way of IBaseObject, the base that the cast names.
ICommon* CreateRecordingFileSystem() { return static_cast<IBaseObject*>(new CRecordingFileSystem); }

// Replaces what the file held. The stream is a temporary and closes at the end of the statement,
// so the text is on the disk when this returns.
void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The names in a folder of the disk, sorted.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A missing file becomes a text of its own, so a comparison fails with a readable message and not
// on a null pointer. The result is trimmed to the bytes that were really read.
std::string ReadAll(AutoPtr<IFile> file) {
  if (file.Get() == nullptr) return "<no file>";
  std::string text(file->GetSize(), '\0');
  text.resize(file->Read(text.data(), static_cast<ULong>(text.size())));
  return text;
}

class VirtualFileSystemTest : public KernelWithFolder {
protected:
  // The base's function must be named in full, because this one hides it.
  void MountData() { KernelWithFolder::MountData(kDataFolder); }
  void MountWritable() { KernelWithFolder::MountData(kWritableFolder); }
  // Writes the files into a folder beside the pack, "<name>.src", packs that folder and returns
  // the path of the pack.
  std::string BuildPack(const char* name, const std::vector<std::pair<std::string, std::string>>& files) {
    fs::path folder = root / (std::string(name) + ".src");
    for (const auto& [path, text] : files) WriteText(folder / path, text);
    std::string pack = (root / name).string();
    std::string error;
    // EXPECT and not ASSERT, since ASSERT may be used only in functions that return nothing.
    EXPECT_TRUE(FileSystems::WritePack(folder.c_str(), pack.c_str(), error)) << error;
    return pack;
  }
  std::vector<std::string> Files(const char* directory, const char* pattern) {
    std::vector<std::string> names;
    AutoPtr<IFileDirectory> found = vfs->FindDirectory(directory);
    // Keeps a folder that does not exist apart from one that has no matching files, which gives an
    // empty list.
    if (found.Get() == nullptr) return {"<no directory>"};
    for (AutoPtr<IFileIterator> it = found->FindFiles(pattern); !it->IsEnd(); it->Next()) names.push_back(it->GetCurrent().name);
    return names;
  }
};

}  // namespace

TEST(FileSystemNames, NormaliseSplitAndMatch) {
  // Backslashes become slashes, a missing last slash is added and a leading "./" is dropped,
  // unless it is the whole path. An empty path stays empty and does not become "/".
  struct Normal {
    const char* in;
    const char* out;
  } normals[] = {{"", ""}, {"./", "./"}, {"Dat\\Scripts", "Dat/Scripts/"}, {"./Dat/", "Dat/"}, {"a", "a/"}};
  for (const Normal& n : normals) EXPECT_EQ(NormalizeDirectoryPath(n.in), n.out) << n.in;

  std::vector<std::string> directories;
  std::string finalName;
  // Leading separators are skipped, but a doubled one further in leaves an empty part, so
  // "Dat//Scripts" gives "Dat", "" and "Scripts".
  Core::SplitPath("\\/Dat//Scripts\\StartUp.qxs", directories, finalName);
  EXPECT_EQ(directories, (std::vector<std::string>{"Dat", "", "Scripts"}));
  EXPECT_EQ(finalName, "StartUp.qxs");
  // The same variables are passed again, so this also checks that the earlier parts are replaced
  // and not added to. A path that ends in a separator has an empty final name.
  Core::SplitPath("./Dat/", directories, finalName);
  EXPECT_EQ(directories, (std::vector<std::string>{".", "Dat"}));
  EXPECT_EQ(finalName, "");

  // The whole name has to match, so "*.txt" does not take "notes.txt.bak". A star may stand for
  // nothing. For "*ab" against "aab" it must give up its first try: the "a" at the start is
  // followed by another "a", so the star has to swallow one more letter.
  struct Match {
    const char* pattern;
    const char* name;
    bool matches;
  } matches[] = {
      {"*.txt", "1.txt", true},   {"*.txt", "A.TXT", true},      {"*.qxp", "Data.QXP", true},
      {"?.txt", "10.txt", false}, {"?.txt", "1.txt", true},      {"*", "", true},
      {"a*b*c", "aXbYbZc", true}, {"a*b*c", "aXbYbZ", false},    {"*ab", "aab", true},
      {"d?t*", "Dat", true},      {"*.txt", "notes.txt.bak", false}, {"x", "X", true},
  };
  for (const Match& m : matches) EXPECT_EQ(MatchPattern(m.pattern, m.name), m.matches) << m.pattern << " " << m.name;
  EXPECT_FALSE(MatchPattern("\xC9", "\xE9"));  // only ASCII letters fold
}

TEST_F(VirtualFileSystemTest, HostFoldersResolveNamesInAnyCaseAndEitherSeparator) {
  WriteText(root / "data/Dat/Scripts/StartUp.qxs", "started");
  MountData();
  EXPECT_TRUE(vfs->ExistFile("DAT\\scripts\\startup.QXS"));
  EXPECT_EQ(ReadAll(vfs->OpenFile("DAT\\scripts\\startup.QXS", eFileRead)), "started");
  IFileSystem* provider = nullptr;
  EXPECT_TRUE(vfs->ExistFile("Dat/Scripts/StartUp.qxs", provider));
  // The provider is the mounted object itself, found again under its id and its normalised source.
  EXPECT_EQ(provider, vfs->GetFileSystemMount(kDataFolder, NormalizeDirectoryPath(Data().c_str()).c_str(), "./"));
  // The variable still holds the provider of the file before, so this shows that a miss resets it
  // to null.
  EXPECT_FALSE(vfs->ExistFile("Dat/Scripts/Missing.qxs", provider));
  EXPECT_EQ(provider, nullptr);
  // The message repeats the path as the caller wrote it.
  EXPECT_EQ(ErrorOf([&] { vfs->OpenFile("Dat/Missing.txt", eFileRead); }), "Can't open Dat/Missing.txt, file not found");
}

// Needs a disk that tells case apart, since both files must exist side by side.
TEST_F(VirtualFileSystemTest, AnExactNameWinsOverOnesThatDifferOnlyInCase) {
  WriteText(root / "data/Dat/Notes.txt", "upper");
  WriteText(root / "data/Dat/notes.txt", "lower");
  MountData();
  EXPECT_EQ(ReadAll(vfs->OpenFile("Dat/Notes.txt", eFileRead)), "upper");
  EXPECT_EQ(ReadAll(vfs->OpenFile("Dat/notes.txt", eFileRead)), "lower");
}

TEST_F(VirtualFileSystemTest, NoPathLeavesTheMountedFolder) {
  WriteText(root / "secret.txt", "secret");
  WriteText(root / "data/Dat/a.txt", "a");
  // One link leads to the folder above the mount, one to a file there, and one to a file inside
  // the mount. The first two must be treated as if they were not there.
  fs::create_directory_symlink(root, root / "data/Dat/outside");
  fs::create_symlink(root / "secret.txt", root / "data/Dat/link.txt");
  fs::create_symlink(root / "data/Dat/a.txt", root / "data/Dat/inside.txt");
  MountData();
  MountWritable();
  // Listing leaves out links that lead out of the folder, and keeps those that stay in it.
  EXPECT_EQ(Files("Dat", "*"), (std::vector<std::string>{"a.txt", "inside.txt"}));
  EXPECT_FALSE(vfs->ExistFile("Dat/link.txt"));
  // An absolute path names nothing, even once the tree knows the file.
  EXPECT_TRUE(vfs->ExistFile("Dat/a.txt"));
  EXPECT_FALSE(vfs->ExistFile("/Dat/a.txt"));
  EXPECT_FALSE(vfs->ExistFile("\\Dat\\a.txt"));
  EXPECT_EQ(vfs->FindDirectory("/Dat/").Get(), nullptr);
  // The folder is mounted writable, so it is the path that is refused here and not the mount that
  // is missing, although the message is the same.
  EXPECT_EQ(ErrorOf([&] { vfs->CreateFile("/Dat/new.txt", 34, kWritableFolder, Data().c_str(), "./"); }),
            "Can't create file /Dat/new.txt, file system mount point not found");
  // Followed on the disk, each of these would reach the secret file, which does exist:
  // data/Dat/../../secret.txt is secret.txt in the root. A lookup that let one through would
  // therefore succeed and be noticed.
  for (const char* path : {"Dat/../../secret.txt", "../secret.txt", "Dat\\..\\..\\secret.txt", "Dat/outside/secret.txt"}) {
    EXPECT_FALSE(vfs->ExistFile(path)) << path;
    EXPECT_EQ(ErrorOf([&] { vfs->OpenFile(path, eFileRead); }), std::string("Can't open ") + path + ", file not found");
  }
  EXPECT_EQ(vfs->FindDirectory("..").Get(), nullptr);
  EXPECT_EQ(vfs->FindDirectory("Dat/outside").Get(), nullptr);
  EXPECT_EQ(ErrorOf([&] { vfs->CreateFile("../evil.txt", 34, kWritableFolder, Data().c_str(), "./"); }),
            "Can't create file ../evil.txt, file system mount point not found");
  // The error alone would not prove that nothing was written outside.
  EXPECT_FALSE(fs::exists(root / "evil.txt"));
}

TEST_F(VirtualFileSystemTest, ASaveReplacesTheFileOnlyWhenItIsClosedWhole) {
  WriteText(root / "data/Dat/save.txt", "earlier");
  MountWritable();
  auto create = [&] { return vfs->CreateFile("Dat/save.txt", 34, kWritableFolder, Data().c_str(), "./"); };
  {
    AutoPtr<IFile> file = create();
    ASSERT_NE(file.Get(), nullptr);
    // Until Close the written bytes are kept away from the real file, which is why the old text
    // can still be read next.
    file->Write("half", 4);
    EXPECT_EQ(ReadText(root / "data/Dat/save.txt"), "earlier");
    EXPECT_TRUE(file->Close());
    EXPECT_EQ(ReadText(root / "data/Dat/save.txt"), "half");
  }
  EXPECT_EQ(Entries(root / "data/Dat"), std::vector<std::string>{"save.txt"});

  // A save that is dropped without being closed leaves the earlier file as it was.
  {
    AutoPtr<IFile> file = create();
    // The file is released at the closing brace without a Close, and that must discard the new
    // text.
    file->Write("dropped", 7);
  }
  EXPECT_EQ(ReadText(root / "data/Dat/save.txt"), "half");
  EXPECT_EQ(Entries(root / "data/Dat"), std::vector<std::string>{"save.txt"});

  // A close that cannot put the file in place says so, and takes its temporary file away.
  {
    AutoPtr<IFile> file = create();
    file->Write("blocked", 7);
    // A folder of the same name now stands where the finished file has to go, and a file cannot
    // replace a folder, so Close must fail.
    fs::remove(root / "data/Dat/save.txt");
    WriteText(root / "data/Dat/save.txt/inside.txt", "a folder took the file's place");
    EXPECT_FALSE(file->Close());
    // The one entry is the folder; a temporary file left behind would show up beside it.
    EXPECT_EQ(Entries(root / "data/Dat"), std::vector<std::string>{"save.txt"});
    EXPECT_EQ(ReadText(root / "data/Dat/save.txt/inside.txt"), "a folder took the file's place");
    // Puts the earlier state back for the steps that follow.
    fs::remove_all(root / "data/Dat/save.txt");
    WriteText(root / "data/Dat/save.txt", "half");
  }

  // A writer that dies in the middle of a save leaves the earlier file whole.
  EXPECT_EXIT(
      {
        AutoPtr<IFile> file = create();
        file->Write("lost", 4);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // std::_Exit runs no destructors, so the child had no chance to tidy up. The earlier file must
  // be whole even then.
  EXPECT_EQ(ReadText(root / "data/Dat/save.txt"), "half");

  // So does a save that could not write everything, as on a full disk; its close says so.
  EXPECT_EXIT(
      {
        Platform::Testing::LimitFileSize(8);
        AutoPtr<IFile> file = create();
        bool shortWrite = file->Write("far too long for the disk", 25) < 25;
        bool closed = file->Close();
        std::_Exit(shortWrite && !closed ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // The child may write no more than 8 bytes of its 25, and it exits with 0 only if both the short
  // write and the failed close were reported. The limit applies to the child alone.
  EXPECT_EQ(ReadText(root / "data/Dat/save.txt"), "half");

  AutoPtr<IFile> created = vfs->CreateFile("Dat/new.txt", eFileRead, kWritableFolder, Data().c_str(), "./");
  ASSERT_NE(created.Get(), nullptr);  // mode 1 opens for writing
  created->Write("new", 3);
  EXPECT_TRUE(created->Close());
  EXPECT_EQ(ReadText(root / "data/Dat/new.txt"), "new");
  // The tree knows the new file at once, in any case, without a new mount.
  EXPECT_TRUE(vfs->ExistFile("dat/NEW.txt"));
  // The path is fine here, but no mount has the source "nowhere".
  EXPECT_EQ(ErrorOf([&] { vfs->CreateFile("Dat/other.txt", 34, kWritableFolder, "nowhere", "./"); }),
            "Can't create file Dat/other.txt, file system mount point not found");
}

TEST_F(VirtualFileSystemTest, APathThatNamesAFolderIsNotCreatedAsAFile) {
  WriteText(root / "data/Dat/Scripts/StartUp.qxs", "started");
  MountWritable();
  // The folder file system opens no folder for writing, nor a path that can name only a folder.
  IFileSystem* folder = vfs->GetFileSystemMount(kWritableFolder, NormalizeDirectoryPath(Data().c_str()).c_str(), "./");
  ASSERT_NE(folder, nullptr);
  // Asked of the folder file system directly. The list holds an existing folder in two spellings,
  // paths that end in a separator, one of them for a folder that does not exist, and the empty
  // path, which is the mounted folder itself.
  for (const char* systemPath : {"Dat/Scripts", "dat/scripts", "Dat/Scripts/", "Dat/New/", ""}) {
    EXPECT_EQ(folder->OpenFile(systemPath, eFileWrite | eFileTruncate).Get(), nullptr) << systemPath;
    // Appending is tried as well as truncating, as both open for writing and neither may touch a
    // folder.
    EXPECT_EQ(folder->OpenFile(systemPath, eFileWrite | eFileAppend).Get(), nullptr) << systemPath;
  }
  for (const char* path : {"Dat/Scripts", "dat\\SCRIPTS", "Dat/Scripts/", "Dat/", "Dat"}) {
    EXPECT_EQ(ErrorOf([&] { vfs->CreateFile(path, 34, kWritableFolder, Data().c_str(), "./"); }),
              std::string("Can't create file ") + path);
    // The failed creation must not leave an entry in the tree either, which later lookups would
    // take for a file.
    EXPECT_FALSE(vfs->ExistFile(path)) << path;
  }
  // The folders are as they were, nothing was left beside them, and the tree holds no such file.
  EXPECT_EQ(Entries(root / "data"), std::vector<std::string>{"Dat"});
  EXPECT_EQ(Entries(root / "data/Dat"), std::vector<std::string>{"Scripts"});
  EXPECT_EQ(ReadText(root / "data/Dat/Scripts/StartUp.qxs"), "started");
  EXPECT_EQ(Files("", "*"), std::vector<std::string>{});
  EXPECT_EQ(Files("Dat", "*"), std::vector<std::string>{});
  EXPECT_EQ(Files("Dat/Scripts", "*"), std::vector<std::string>{"StartUp.qxs"});
}

TEST_F(VirtualFileSystemTest, OpenModesAreAdjustedBeforeTheFileSystemSeesThem) {
  // Puts the recording class under an id of its own, so that it can be mounted like any other file
  // system.
  kernel.RegisterObject(kRecordingFileSystem, "None", CreateRecordingFileSystem, "");
  vfs->MountFileSystem(kRecordingFileSystem, "Recorder", "./");
  // The pairs show the rules for opening. A mode with neither 1 nor 2 gets 1, and where 1 is set,
  // 2, 0x10 and 0x20 are dropped: 0x23 becomes 0x01. Of 0x10 and 0x20 together 0x20 stays, and of
  // 4 and 8 together 8 stays: 0x0C loses the 4 and gains the 1, which makes 0x09.
  struct Case {
    ULong asked;
    ULong opened;
  } opens[] = {{0, 0x01}, {0x03, 0x01}, {0x32, 0x22}, {0x11, 0x01}, {0x23, 0x01}, {0x0C, 0x09}, {0x12, 0x12}};
  for (const Case& c : opens) {
    vfs->OpenFile("known.txt", c.asked);
    EXPECT_EQ(CRecordingFileSystem::lastMode, c.opened) << c.asked;
  }
  // Creating turns 1 into 2 and adds 0x20 unless 0x10 stands without it. 0x0E loses its 4 and
  // gains 0x20, which makes 0x2A, while 0x12 passes unchanged.
  Case creates[] = {{0x01, 0x22}, {0x02, 0x22}, {0x12, 0x12}, {0x32, 0x22}, {0x0E, 0x2A}};
  for (const Case& c : creates) {
    vfs->CreateFile("known.txt", c.asked, kRecordingFileSystem, "Recorder", "./");
    EXPECT_EQ(CRecordingFileSystem::lastMode, c.opened) << c.asked;
  }
  // Keys whose texts differ only in case are one mount: the later file system replaces the earlier.
  IFileSystem* first = vfs->GetFileSystemMount(kRecordingFileSystem, "Recorder/", "./");
  vfs->MountFileSystem(kRecordingFileSystem, "RECORDER", "./");
  IFileSystem* second = vfs->GetFileSystemMount(kRecordingFileSystem, "recorder/", "./");
  EXPECT_NE(second, nullptr);
  // The first file system has been replaced, so its pointer is compared but no longer called.
  EXPECT_NE(first, second);
  vfs->UnMountFileSystem(kRecordingFileSystem, "recorder/", "./");
  EXPECT_EQ(vfs->GetFileSystemMount(kRecordingFileSystem, "Recorder/", "./"), second);
}

TEST_F(VirtualFileSystemTest, PacksAreReadInPlaceAndTheEarlierMountWins) {
  WriteText(root / "data/Dat/a.txt", "from the folder");
  std::string pack = BuildPack("Data.qxp", {{"Dat/a.txt", "from the pack"},
                                            {"Dat/Textures/x.png", "png bytes"},
                                            {"Dat/b.txt", "only in the pack"}});
  // The folder is mounted before the pack, and this order decides which a.txt is seen.
  MountData();
  vfs->MountFileSystem(kPack, pack.c_str(), "./");
  EXPECT_EQ(ReadAll(vfs->OpenFile("Dat/a.txt", eFileRead)), "from the folder");
  EXPECT_EQ(ReadAll(vfs->OpenFile("dat/textures/X.PNG", eFileRead)), "png bytes");
  // One list for both mounts, in which the name they share appears once.
  EXPECT_EQ(Files("Dat/", "*"), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(ReadAll(vfs->OpenFile("Dat/b.txt", eFileRead)), "only in the pack");

  // The pack's bytes are its own: nothing was unpacked next to it.
  EXPECT_FALSE(fs::exists(root / "Dat"));

  // A damaged pack is refused when it is mounted.
  fs::resize_file(pack, fs::file_size(pack) - 4);
  std::string error = ErrorOf([&] { vfs->MountFileSystem(kPack, pack.c_str(), "./"); });
  EXPECT_EQ(error.rfind("Can't mount data pack ", 0), 0u) << error;
}

TEST(DataPack, RefusesNamesThatLeaveThePack) {
  // Steps to a parent, an absolute path, a drive letter, an empty part and an empty name: each is
  // refused, whether or not it would in fact lead outside.
  for (const char* name : {"../x", "a/../../x", "/etc/passwd", "C:/x", "a//b", ""}) EXPECT_FALSE(FileSystems::IsSafePackName(name)) << name;
  EXPECT_TRUE(FileSystems::IsSafePackName("Dat/Textures/x.png"));

  // There is no fixture folder here, so the process id keeps parallel runs apart.
  std::string pack = (fs::temp_directory_path() / ("evil-" + std::to_string(getpid()) + ".qxp")).string();
  // A pack written by hand: the mark, a count of 1, a name length of 5, the name "../xy", then
  // offset and size, both 0. The lengths passed to std::string are needed because a plain literal
  // would end at its first zero byte.
  std::string bytes = std::string("QXP1") + std::string("\x01\x00\x00\x00", 4) + std::string("\x05\x00\x00\x00", 4) + "../x" +
                      "y" + std::string("\x00\x00\x00\x00\x00\x00\x00\x00", 8);
  std::ofstream(pack, std::ios::binary) << bytes;
  std::vector<FileSystems::PackEntry> entries;
  std::string error;
  EXPECT_FALSE(FileSystems::ReadPackIndex(pack.c_str(), entries, error));
  // Announces 2147483647 entries and then ends.
  std::ofstream(pack, std::ios::binary) << std::string("QXP1") + std::string("\xFF\xFF\xFF\x7F", 4);
  EXPECT_FALSE(FileSystems::ReadPackIndex(pack.c_str(), entries, error));  // a count the file cannot hold
  fs::remove(pack);
}

// The four bytes of a number as the pack format stores it, lowest first: 1 becomes 01 00 00 00.
std::string LittleEndian(std::uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

TEST_F(VirtualFileSystemTest, APackWithAVeryDeepPathMountsInLittleMemory) {
  std::string deep;
  // 30000 levels of two characters give a folder path of 60000. A tree that kept the full path at
  // every level would need 2 + 4 + ... + 60000 characters, about 900 million, for this one file.
  for (int level = 0; level < 30000; ++level) deep += "a/";
  std::string name = deep + "f.txt";
  std::string index = "QXP1" + LittleEndian(1) + LittleEndian(static_cast<std::uint32_t>(name.size())) + name;
  // The content starts after the whole index, and the 8 stands for the offset and size that are
  // still to be appended. The name has 60005 characters, so the index has 4 + 4 + 4 + 60005 =
  // 60017 bytes so far and the "x" lies at 60025.
  std::uint32_t offset = static_cast<std::uint32_t>(index.size() + 8);
  std::string pack = (root / "Deep.qxp").string();
  std::ofstream(pack, std::ios::binary) << index + LittleEndian(offset) + LittleEndian(1) + "x";

  vfs->MountFileSystem(kPack, pack.c_str(), "./");
  // The pack is asked directly, so the lookups below test its own index.
  IFileSystem* packs = vfs->GetFileSystemMount(kPack, NormalizeDirectoryPath(pack.c_str()).c_str(), "./");
  ASSERT_NE(packs, nullptr);
  EXPECT_TRUE(packs->ExistFile(name.c_str()));
  // The last slash is cut off, so the folder is asked for by its bare name.
  AutoPtr<IFileDirectory> folder = packs->FindDirectory(deep.substr(0, deep.size() - 1).c_str());
  ASSERT_NE(folder.Get(), nullptr);
  EXPECT_EQ(ReadAll(packs->OpenFile(name.c_str(), eFileRead)), "x");
}

// A pack whose index names the given files, every one of them empty.
std::string PackNaming(const std::vector<std::string>& names) {
  std::string index = "QXP1" + LittleEndian(static_cast<std::uint32_t>(names.size()));
  for (const std::string& name : names) {
    // Offset and size are 0, which fits any file, so a refusal of such a pack can only be due to
    // its names.
    index += LittleEndian(static_cast<std::uint32_t>(name.size())) + name + LittleEndian(0) + LittleEndian(0);
  }
  return index;
}

TEST_F(VirtualFileSystemTest, APackWhoseNamesClashOrCannotBeOpenedIsRefusedWhenMounted) {
  // Names are compared as the tree compares them, without case and with both separators alike. The
  // name with a zero byte is given its length of 11, or it would end after "Dat/a".
  const std::vector<std::string> refused[] = {
      {"Dat/a.txt", "Dat\\a.txt"},        // one file twice, once with the other separator
      {"Dat/a.txt", "dat\\A.TXT"},
      {"Dat/a", "Dat/a/b.txt"},           // a file and a folder of one name, in either order
      {"Dat/A/b.txt", "dat\\a"},
      {"Dat\\Sub\\c.txt", "DAT/SUB"},
      {std::string("Dat/a\0b.txt", 11)},  // names that no path can reach
      {"Dat/a\x01.txt"},
      {"Dat/\tb.txt"},
      {"Dat/a\x7F"},
  };
  std::string pack = (root / "Clash.qxp").string();
  for (const std::vector<std::string>& names : refused) {
    std::ofstream(pack, std::ios::binary | std::ios::trunc) << PackNaming(names);
    std::string error = ErrorOf([&] { vfs->MountFileSystem(kPack, pack.c_str(), "./"); });
    // The beginning of the text shows that the mount refused the pack; the rest depends on the
    // case.
    EXPECT_EQ(error.rfind("Can't mount data pack ", 0), 0u) << names.back() << ": " << error;
    // The message shows a control byte instead of carrying it.
    EXPECT_EQ(error.find_first_of(std::string("\0\x01\t\x7F", 4)), std::string::npos) << error;
  }

  // Either separator is a separator: such a pack mounts, and its folders are folders.
  std::ofstream(pack, std::ios::binary | std::ios::trunc) << PackNaming({"Dat\\Sub\\c.txt", "Dat/d.txt", "Dat/Sub.txt"});
  // "Dat/Sub.txt" and the folder "Dat/Sub" are different names and do not clash.
  vfs->MountFileSystem(kPack, pack.c_str(), "./");
  EXPECT_EQ(Files("Dat/Sub/", "*"), std::vector<std::string>{"c.txt"});
  EXPECT_EQ(Files("Dat/", "*"), (std::vector<std::string>{"d.txt", "Sub.txt"}));
  EXPECT_TRUE(vfs->ExistFile("dat/sub/C.TXT"));
}

TEST_F(VirtualFileSystemTest, ThePackWriterRefusesWhatAMountWouldRefuse) {
  // On the disk a backslash is an ordinary character, so "dat/a\b.txt" is one file in the folder
  // "dat"; in a pack it would make "dat/a" a folder beside the file "Dat/a". In byte order "a.txt"
  // falls between "a" and "a/b.txt", so a comparison of neighbours in a sorted list would miss
  // this clash.
  struct Case {
    std::vector<std::string> files;
    std::string error;
  } cases[] = {
      {{"Dat/a.txt", "dat/A.TXT"}, "two files are named Dat/a.txt and dat/A.TXT"},
      {{"Dat/a", "Dat\\a.txt", "dat/a\\b.txt"}, "Dat/a is both a file and a folder"},
      {{"Dat/a\x01.txt"}, "a pack may not hold the name Dat/a\\x01.txt"},
  };
  int made = 0;
  for (const Case& c : cases) {
    // A folder for each case, so that files of one do not turn up in the next.
    fs::path folder = root / ("writer" + std::to_string(made++));
    for (const std::string& file : c.files) WriteText(folder / file, "x");
    std::string error;
    EXPECT_FALSE(FileSystems::WritePack(folder.c_str(), (root / "w.qxp").c_str(), error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
  // A refusal has to come before a pack is put in place.
  EXPECT_FALSE(fs::exists(root / "w.qxp"));
}

TEST_F(VirtualFileSystemTest, ThePackToolBuildsAMountablePack) {
  WriteText(root / "src/Dat/Scripts/Tool.qxs", "from the tool");
  std::string pack = (root / "Tool.qxp").string();
  // The command goes through the shell; the quotes keep paths with spaces in one piece.
  std::string command = std::string(QXPACK_PATH) + " '" + (root / "src").string() + "' '" + pack + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  vfs->MountFileSystem(kPack, pack.c_str(), "./");
  EXPECT_EQ(ReadAll(vfs->OpenFile("Dat/Scripts/Tool.qxs", eFileRead)), "from the tool");
}

// Replacing a file through a temporary one keeps the permissions of the file replaced; a new file
// gets the usual mode under the user's umask. The umask is process state: a child sets it.
TEST_F(VirtualFileSystemTest, AReplacedFileKeepsItsPermissionsAndANewOneTakesTheUmasks) {
  WriteText(root / "data/Dat/shared.txt", "earlier");
  WriteText(root / "data/Dat/private.txt", "earlier");
  // Each of the two modes differs from what one of the umasks below gives a new file: 077 would
  // turn 0664 into 0600, and 002 would turn 0640 into 0664. Permissions that were not kept would
  // therefore show.
  fs::permissions(root / "data/Dat/shared.txt", fs::perms(0664));
  fs::permissions(root / "data/Dat/private.txt", fs::perms(0640));
  MountWritable();
  // True only if the file was created, all five bytes were written and the close succeeded.
  auto save = [&](const std::string& path, ULong mode) {
    AutoPtr<IFile> file = vfs->CreateFile(path.c_str(), mode, kWritableFolder, Data().c_str(), "./");
    return file.Get() != nullptr && file->Write("saved", 5) == 5 && file->Close();
  };
  for (mode_t mask : {mode_t{002}, mode_t{077}}) {
    // The number is written in decimal: octal 077 becomes "63", hence new63.txt in the list below.
    std::string tag = std::to_string(mask);
    EXPECT_EXIT(
        {
          umask(mask);
          bool saved = save("Dat/shared.txt", eFileWrite) && save("Dat/private.txt", eFileWrite) &&
                       save("Dat/new" + tag + ".txt", eFileWrite) && save("Dat/appended" + tag + ".txt", eFileWrite | eFileAppend);
          std::_Exit(saved ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // 0666 under the umask 002 gives 0664, and under 077 it gives 0600. Appending to a file that
    // does not exist yet must give the same.
    EXPECT_EQ(fs::status(root / "data/Dat" / ("new" + tag + ".txt")).permissions(), fs::perms(0666 & ~mask)) << tag;
    EXPECT_EQ(fs::status(root / "data/Dat" / ("appended" + tag + ".txt")).permissions(), fs::perms(0666 & ~mask)) << tag;
  }
  EXPECT_EQ(ReadText(root / "data/Dat/shared.txt"), "saved");
  EXPECT_EQ(fs::status(root / "data/Dat/shared.txt").permissions(), fs::perms(0664));
  EXPECT_EQ(fs::status(root / "data/Dat/private.txt").permissions(), fs::perms(0640));
  // The full list also shows that no temporary file was left behind.
  EXPECT_EQ(Entries(root / "data/Dat"), (std::vector<std::string>{"appended2.txt", "appended63.txt", "new2.txt", "new63.txt",
                                                                  "private.txt", "shared.txt"}));
}

// The pack tool replaces a pack only with a whole one: a write that fails (a full disk, here a
// limit on the size of files) leaves the earlier pack as it was, and nothing beside it.
TEST_F(VirtualFileSystemTest, APackToolWhoseWriteFailsLeavesTheEarlierPack) {
  WriteText(root / "src/Dat/Scripts/Tool.qxs", "earlier");
  std::string pack = (root / "Tool.qxp").string();
  // The tool's complaint is hidden, as one of the runs below is meant to fail.
  std::string command = std::string(QXPACK_PATH) + " '" + (root / "src").string() + "' '" + pack + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // An unusual mode, so that the last part can tell whether the new pack took it over.
  fs::permissions(pack, fs::perms(0640));
  std::string earlier = ReadText(pack);

  // 64 KiB cannot fit below the limit of 4096 bytes, so the write has to fail on the way.
  WriteText(root / "src/Dat/Big.bin", std::string(64 * 1024, 'b'));
  // The limit passes from the child to the tool it starts, and leaves this process alone. A tool
  // ended by a signal gives 100, so it is not mistaken for an orderly failure with code 1.
  EXPECT_EXIT(
      {
        Platform::Testing::LimitFileSize(4096);
        int status = std::system(command.c_str());
        std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 100);
      },
      ::testing::ExitedWithCode(1), "");
  // Compared inside EXPECT_TRUE, so a failure prints the short text and not the bytes of two
  // packs.
  EXPECT_TRUE(ReadText(pack) == earlier) << "the earlier pack changed";
  EXPECT_EQ(Entries(root), (std::vector<std::string>{"Tool.qxp", "data", "src"}));

  // A pack made whole replaces the earlier one and keeps its permissions.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_FALSE(ReadText(pack) == earlier);
  EXPECT_EQ(fs::status(pack).permissions(), fs::perms(0640));
  vfs->MountFileSystem(kPack, pack.c_str(), "./");
  EXPECT_EQ(vfs->ReadWholeFile("Dat/Big.bin"), std::string(64 * 1024, 'b'));
}

TEST_F(VirtualFileSystemTest, LinkedDirectoriesStandForTheirTargets) {
  WriteText(root / "data/Dat/Textures/x.png", "texture");
  MountData();
  MountWritable();
  // The alias comes first and the existing folder second; from here on both names lead to the same
  // files.
  vfs->LinkDirectory("Alias", "Dat/Textures");
  EXPECT_EQ(ReadAll(vfs->OpenFile("Alias/x.png", eFileRead)), "texture");
  // An empty pattern lists all the files, just as "*" does.
  EXPECT_EQ(Files("Alias/", ""), std::vector<std::string>{"x.png"});
  AutoPtr<IFile> made = vfs->CreateFile("Alias/y.png", 34, kWritableFolder, Data().c_str(), "./");
  ASSERT_NE(made.Get(), nullptr);
  made->Write("y", 1);
  EXPECT_TRUE(made->Close());
  // The file was created through the alias but lies in the target's folder on the disk.
  EXPECT_EQ(ReadText(root / "data/Dat/Textures/y.png"), "y");

  vfs->UnLinkDirectory("Alias");
  EXPECT_FALSE(vfs->ExistFile("Alias/x.png"));
  // Removing a link that was never made, or one already removed, is no error.
  vfs->UnLinkDirectory("Never/Linked");
  vfs->UnLinkDirectory("Alias");
}

TEST_F(VirtualFileSystemTest, LinkingRefusesWhatWouldLoopOrHideEntries) {
  WriteText(root / "data/Dat/a.txt", "a");
  WriteText(root / "data/Other/b.txt", "b");
  fs::create_directories(root / "data/Empty");
  MountData();
  // Asked before the file is on the disk and again after it is, so that the tree has the file
  // under Busy by the time the last case tries to put a link there.
  vfs->ExistFile("Busy/c.txt");
  WriteText(root / "data/Busy/c.txt", "c");
  vfs->ExistFile("Busy/c.txt");
  // "Dat" and "dat\" are one directory once separators and case are evened out. A link inside its
  // own target, as Dat/Extra to Dat, would contain itself without end.
  struct Case {
    const char* virtualDirectory;
    const char* realDirectory;
    const char* error;
  } cases[] = {
      {"Dat", "dat\\", "Unable to link directory, real and virtual directories are the same directory"},
      {"Dat/Extra/", "Dat/", "Unable to link directory, recursion can occur!"},
      {"MyDat/", "Dat/", "Unable to link directory, recursion can occur!"},
      {"Alias/", "Nowhere/", "Unable to link directory, real directory \"Nowhere/\" not found"},
      {"Busy/", "Other/", "Unable to link directory, virtual directory \"Busy/\" is not empty"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { vfs->LinkDirectory(c.virtualDirectory, c.realDirectory); }), c.error);

  // Two empty directories linked to each other would be followed for ever.
  vfs->LinkDirectory("Loop/", "Empty/");
  EXPECT_EQ(ErrorOf([&] { vfs->LinkDirectory("Empty/", "Loop/"); }), "Unable to link directory, recursion can occur!");
}

TEST_F(VirtualFileSystemTest, CommandsLinkAndTellTheirUsage) {
  WriteText(root / "data/Dat/Textures/x.png", "texture");
  MountData();
  // One command object serves both commands. The first word of the text passed to Exec selects
  // between linking and unlinking.
  auto* link = static_cast<ICommand*>(kernel.GetConfigSystem()->GetProperty("FileSystem.LinkDirectory").GetInterface(ICommand::iid));
  ASSERT_NE(link, nullptr);
  link->Exec("LinkDirectory Alias Dat/Textures");
  EXPECT_TRUE(vfs->ExistFile("Alias/x.png"));
  link->Exec("UnLinkDirectory Alias");
  EXPECT_FALSE(vfs->ExistFile("Alias/x.png"));

  // A missing argument is answered with a line of usage and not with an exception. The lines are
  // looked up from the end of the log, since others may have come before them.
  link->Exec("LinkDirectory Alias");
  link->Exec("UnLinkDirectory");
  ASSERT_GE(logger.lines.size(), 2u);
  EXPECT_EQ(logger.lines[logger.lines.size() - 2], "Usage: FileSystem.LinkDirectory(VirtualDirectory, RealDirectory)");
  EXPECT_EQ(logger.lines.back(), "Usage: FileSystem.UnLinkDirectory(VirtualDirectory)");
  EXPECT_EQ(logger.types.back(), ILogger::eMsgUsage);
}

// The names of a file system's own listing of a folder: its folders, then its files.
std::vector<std::string> OwnListing(IFileSystem& system, const char* folder) {
  std::vector<std::string> names;
  AutoPtr<IFileDirectory> directory = system.FindDirectory(folder);
  if (directory.Get() == nullptr) return {"<no directory>"};
  for (AutoPtr<IDirectoryIterator> it = directory->FindDirectories(""); !it->IsEnd(); it->Next()) {
    names.push_back(it->GetCurrent().name + "/");
  }
  for (AutoPtr<IFileIterator> it = directory->FindFiles(""); !it->IsEnd(); it->Next()) names.push_back(it->GetCurrent().name);
  return names;
}

// Host folders and packs list in name order whatever order the disk or the index gives (letters
// folded, then bytes): of two names that differ only in case, the tree keeps the same one always.
TEST_F(VirtualFileSystemTest, FileSystemsListTheirFoldersInNameOrder) {
  // Neither in order nor in one case, so that a listing in the order of the disk or the index
  // would be noticed.
  const std::vector<std::string> scrambled = {"q", "C", "x", "a", "M", "h", "z", "e", "K", "b", "w", "o", "f", "T", "d"};
  for (const std::string& name : scrambled) {
    WriteText(root / "data/Dat" / (name + ".txt"), name);
    fs::create_directories(root / "data/Dat" / (name + "_dir"));
  }
  WriteText(root / "data/Dat/notes.txt", "lower");
  WriteText(root / "data/Dat/Notes.txt", "upper");
  std::vector<std::string> sorted = scrambled;
  // Sorts with CompareNames, by which "a" comes before "C". Comparing plain bytes would put all
  // the capitals first.
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return CompareNames(a.c_str(), b.c_str()) < 0;
  });
  std::vector<std::string> expected;
  for (const std::string& name : sorted) expected.push_back(name + "_dir/");
  for (const std::string& name : sorted) {
    expected.push_back(name + ".txt");
    // Between "M" and "o" in the folded order. The two names are equal without case, so their
    // bytes decide, and "N" is smaller than "n".
    if (name == "M") {  // "N" comes after "M" among the files
      expected.push_back("Notes.txt");
      expected.push_back("notes.txt");
    }
  }
  MountData();
  IFileSystem* host = vfs->GetFileSystemMount(kDataFolder, NormalizeDirectoryPath(Data().c_str()).c_str(), "./");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(OwnListing(*host, "Dat"), expected);
  // The tree holds one entry for names that differ only in case and keeps the first one listed,
  // which the fixed order makes "Notes.txt".
  std::vector<std::string> listed = Files("Dat", "notes.*");
  EXPECT_EQ(listed, std::vector<std::string>{"Notes.txt"});

  std::vector<std::string> packNames;
  for (const std::string& name : scrambled) packNames.push_back("Dat/" + name + ".txt");
  const std::string pack = (root / "Scrambled.qxp").string();
  std::ofstream(pack, std::ios::binary | std::ios::trunc) << PackNaming(packNames);
  vfs->MountFileSystem(kPack, pack.c_str(), "./");
  IFileSystem* packs = vfs->GetFileSystemMount(kPack, NormalizeDirectoryPath(pack.c_str()).c_str(), "./");
  ASSERT_NE(packs, nullptr);
  // The pack has no folders below Dat, so its listing is the files alone.
  std::vector<std::string> packExpected;
  for (const std::string& name : sorted) packExpected.push_back(name + ".txt");
  EXPECT_EQ(OwnListing(*packs, "Dat"), packExpected);
}

TEST_F(VirtualFileSystemTest, ListingsFilterSortAndGrowWithNewMounts) {
  // Each file holds its own name, which later tells the folder's 1.txt from the one in the pack.
  for (const char* name : {"3.txt", "1.txt", "2.TXT", "b.dat", "A.dat"}) WriteText(root / "data/Dat" / name, name);
  fs::create_directories(root / "data/Dat/Sub");
  MountData();
  EXPECT_EQ(Files("Dat", ""), (std::vector<std::string>{"1.txt", "2.TXT", "3.txt", "A.dat", "b.dat"}));
  EXPECT_EQ(Files("Dat/", "*"), Files("Dat", ""));
  EXPECT_EQ(Files("dat\\", "*.txt"), (std::vector<std::string>{"1.txt", "2.TXT", "3.txt"}));
  EXPECT_EQ(Files("Dat", "?.dat"), (std::vector<std::string>{"A.dat", "b.dat"}));
  // An existing folder without files gives an empty list, while one that does not exist, below,
  // gives no directory at all.
  EXPECT_EQ(Files("Dat/Sub", "*"), std::vector<std::string>{});
  EXPECT_EQ(Files("Dat/Nowhere", "*"), std::vector<std::string>{"<no directory>"});
  EXPECT_NE(vfs->FindDirectory("./").Get(), nullptr);
  // The empty path and "./" both name the root, and both return the same object.
  EXPECT_EQ(vfs->FindDirectory("").Get(), vfs->FindDirectory("./").Get());

  AutoPtr<IFileDirectory> dat = vfs->FindDirectory("Dat");
  EXPECT_EQ(dat->GetDescription().path, "Dat/");
  std::vector<std::string> folders;
  for (AutoPtr<IDirectoryIterator> it = dat->FindDirectories("*"); !it->IsEnd(); it->Next()) {
    folders.push_back(it->GetCurrent().path);
    EXPECT_NE(it->GetCurrentDirectory(), nullptr);
  }
  EXPECT_EQ(folders, std::vector<std::string>{"Dat/Sub/"});

  // The pack spells the folder "dat" and "DAT"; both have to merge into the "Dat" that is already
  // there.
  std::string pack = BuildPack("More.qxp", {{"dat/0.txt", "zero"}, {"DAT/1.TXT", "one from the pack"}});
  vfs->MountFileSystem(kPack, pack.c_str(), "./");
  // 0.txt is new and takes its place in the order. 1.TXT meets an entry that differs only in case,
  // so it adds none and the earlier spelling stays.
  EXPECT_EQ(Files("Dat", "*.txt"), (std::vector<std::string>{"0.txt", "1.txt", "2.TXT", "3.txt"}));
  EXPECT_EQ(ReadAll(vfs->OpenFile("Dat/1.txt", eFileRead)), "1.txt");  // the earlier entry keeps its mount
}
