// The tools kernel as the root process loads it: from a grob file through the grob manager, over
// tool folders written to a temporary folder and read through the file system. The factories and
// tools here are classes of the tests, which note what the kernel asks of them.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "Mirevo/ITool.h"
#include "Mirevo/IToolAction.h"
#include "Mirevo/IToolsFactory.h"
#include "VirtualFileSystem.h"
#include "Voxadel/BaseGrob.h"
#include "grob/ViewportFixture.h"
#include "grob/ToolSlotLog.h"
#include "tools/kernel/KernelRegistries.h"
#include "tools/kernel/MirevoToolsKernel.h"
#include "tools/kernel/ToolScan.h"

namespace {

using namespace Varnoth;
using namespace ViewportTesting;
using Mirevo::CMirevoToolsKernel;
using Mirevo::ITool;
using Mirevo::IToolsFactory;
using Mirevo::IToolsKernel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// What the fixture factories were asked, in order: "shutdown <file>".
std::vector<std::string> g_calls;

template <class I>
I* As(ICommon* object) {
  return object != nullptr ? static_cast<I*>(object->GetInterface(I::iid)) : nullptr;
}

// A tool whose tools ID, name and order come from its grob file; it keeps the factory that
// initialised it.
class CFixtureTool : public CObject<Voxadel::CBaseGrob, ITool, Mirevo::IToolAction> {
public:
  static constexpr ULong implID = 9361901;
  // The fixture classes stay out of the category "MirevoTools", whose exact content the last test
  // checks.
  static constexpr const char* category = "None";
  // ToolFile writes this string as the class of its grob, so the two must stay equal or the tool
  // files can no longer be loaded.
  static constexpr const char* className = "KernelTesting::CFixtureTool";

  const char* GetName() override { return "CFixtureTool"; }
  ULong GetImplID() override { return implID; }
  // The base class runs its own Init first; then the three values are read under the same keys
  // that ToolFile writes.
  void Init() override {
    CBaseGrob::Init();
    Voxadel::CBaseGrob::GetProperty("Tool.sToolsID", m_toolsID);
    Voxadel::CBaseGrob::GetProperty("Tool.sName", m_name);
    Voxadel::CBaseGrob::GetProperty("Tool.iOrder", m_order);
  }

  // The pointer leads into the member string, so it is good only while the tool lives and the
  // string is unchanged.
  const char* GetToolID() override { return m_toolsID.c_str(); }
  const char* GetToolName() override { return m_name.c_str(); }
  void InitializeTool(IToolsFactory* factory) override { initialisedBy = factory; }
  void FinalizeTool() override {}
  Voxadel::IGrobContainer* GetGUIPanel() override { return nullptr; }
  void SetGUIPanel(Voxadel::IGrobContainer*) override {}
  Long GetToolOrder() override { return m_order; }
  void GetConfigParameter(Long& parameter) override { parameter = 0; }
  void ActivateTool() override {}
  void OnMouseDown(CNotificationInfo*) override {}
  void OnMouseMove(CNotificationInfo*) override {}
  void OnMouseUp(CNotificationInfo*) override {}
  void OnReset(CNotificationInfo*) override {}
  void SetMode(Mirevo::ToolEditionMode) override {}

  // Null until InitializeTool is called. It is kept only to be compared with the registry's
  // factory, and it takes no reference.
  IToolsFactory* initialisedBy = nullptr;

private:
  std::string m_toolsID;
  std::string m_name;
  Long m_order = 0;
};

// A factory whose ID comes from its grob file; it takes its tools from the published kernel.
class CFixtureFactory : public CObject<Voxadel::CBaseGrobContainerVector, IToolsFactory> {
public:
  // As with the tool, the class name below must match the one that FactoryFile writes.
  static constexpr ULong implID = 9361902;
  static constexpr const char* category = "None";
  static constexpr const char* className = "KernelTesting::CFixtureFactory";

  const char* GetName() override { return "CFixtureFactory"; }
  ULong GetImplID() override { return implID; }
  void Init() override {
    CBaseGrobContainerVector::Init();
    GetProperty("Factory.sID", m_factoryID);
  }

  // Copies this factory's tool list out of the registry, by factory ID and index, so the order is
  // the registry's. The kernel must already be published under its key, and the tools of this
  // factory must already be registered, or the list stays empty.
  void InitFactory() override {
    auto* kernel = As<IToolsKernel>(Core::CKernel::GetInstance().GetConfigSystem()->GetPropertyObject(
        CMirevoToolsKernel::kPublishedKey));
    // Emptied first, so that a second call builds the list anew instead of listing each tool
    // twice.
    m_tools.clear();
    for (ULong i = 0; i < kernel->GetNumToolInFactory(m_factoryID.c_str()); ++i) {
      m_tools.push_back(kernel->GetTool(m_factoryID.c_str(), i));
    }
  }
  // The instance name of a factory is its file name here, so A.Grob.qxx is noted as "shutdown
  // A.Grob.qxx". The note goes to a global because the factory may be gone when the test looks.
  void ShutdownFactory() override { g_calls.push_back("shutdown " + GetInstanceName()); }
  const char* GetFactoryID() override { return m_factoryID.c_str(); }
  const char* GetToolsID() override { return "FixtureTools"; }
  ULong GetNumRegisteredTools() override { return static_cast<ULong>(m_tools.size()); }
  ITool* GetTool(ULong index) override { return index < m_tools.size() ? m_tools[index] : nullptr; }
  void ResetActiveTool() override {}
  void SetActiveTool(ITool*) override {}
  void SetActiveTool(ULong) override {}
  void SetActiveToolID(const char*, ULong) override {}
  ITool* GetActiveTool() override { return nullptr; }
  void Connect(Core::INotifier*) override {}
  void Disconnect() override {}

private:
  std::string m_factoryID;
  // Plain pointers that keep no tool alive; in the grob tree the tools are children of their
  // factory.
  std::vector<ITool*> m_tools;
};

// Gives the text of a grob file with a single string property. The ID is pasted in without
// escaping, so it must not hold quotes or other markup characters.
std::string FactoryFile(const std::string& factoryID) {
  return "<Grob class=\"KernelTesting::CFixtureFactory\">\n  <P n=\"Factory.sID\" t=\"s\" v=\"" + factoryID +
         "\"/>\n</Grob>\n";
}

// The three properties are those CFixtureTool::Init reads. The order is written as a decimal
// integer, so 100 becomes v="100" with type "i".
std::string ToolFile(const std::string& toolsID, const std::string& name, int order) {
  return "<Grob class=\"KernelTesting::CFixtureTool\">\n  <P n=\"Tool.sToolsID\" t=\"s\" v=\"" + toolsID +
         "\"/>\n  <P n=\"Tool.sName\" t=\"s\" v=\"" + name + "\"/>\n  <P n=\"Tool.iOrder\" t=\"i\" v=\"" +
         std::to_string(order) + "\"/>\n</Grob>\n";
}

// The folder to scan is given as the property "[sPath]", the same key that the test of the shipped
// kernel file reads back.
std::string KernelFile(const std::string& toolsPath) {
  return "<Grob class=\"Mirevo::CMirevoToolsKernel\">\n  <P n=\"[sPath]\" t=\"s\" v=\"" + toolsPath +
         "\"/>\n  <P n=\"Data.iActiveFactory\" t=\"i\" v=\"0\"/>\n</Grob>\n";
}

// A file that loads well but gives a grob that is neither a factory nor a tool.
constexpr const char kPlainGrob[] = "<Grob class=\"Voxadel::CBaseGrob\"/>\n";
// Put only where the scan must not read: an attempt to load it would surface as an error in the
// case that wrote it.
constexpr const char kBrokenFile[] = "this is no grob file\n";

// A folder of the disk listed in reverse name order, as a file system is free to list it. Paths are
// those the file system mounted on the disk folder gives.
class CReversedFolder : public CObject<CBaseObject, FileSystem::IFileDirectory> {
public:
  // The path must end with a slash, since names are appended to it directly: "Dat/Tools/" and
  // "Alpha" give "Dat/Tools/Alpha/". The disk folder and the path must name the same place, as the
  // listing is read from one and the files are loaded through the other.
  CReversedFolder(std::filesystem::path disk, std::string path) : m_disk(std::move(disk)), m_path(std::move(path)) {}
  const char* GetName() override { return "ReversedFolder"; }

  FileSystem::FileDescription GetDescription() override { return {"", "", m_path}; }
  // Both lists are filled in the same loop, so one position serves for the description and for the
  // folder. The folders below are reversed listings too, so the reverse order holds at each depth.
  // The pattern is ignored and all folders are given.
  AutoPtr<FileSystem::IDirectoryIterator> FindDirectories(const char*) override {
    AutoPtr<CFolders> folders = recording::Made<CFolders>();
    for (const std::string& name : Names(true, "")) {
      folders->entries.push_back({name, m_path, m_path + name + "/"});
      folders->folders.push_back(recording::Made<CReversedFolder>(m_disk / name, m_path + name + "/"));
    }
    return folders;
  }
  // Unlike folders, files are filtered by the pattern, so a text file beside the grob files is
  // listed only if the caller's pattern lets it through.
  AutoPtr<FileSystem::IFileIterator> FindFiles(const char* pattern) override {
    AutoPtr<CFiles> files = recording::Made<CFiles>();
    for (const std::string& name : Names(false, pattern)) files->entries.push_back({name, m_path, m_path + name});
    return files;
  }

private:
  // An iterator over a list filled beforehand. GetCurrent does not check the position, so a caller
  // must ask IsEnd first; an empty listing is at its end from the start.
  template <class Interface>
  struct CListing : CObject<CBaseObject, Interface> {
    const char* GetName() override { return "ReversedListing"; }
    FileSystem::FileDescription GetCurrent() override { return entries[position]; }
    void Next() override { ++position; }
    bool IsEnd() override { return position >= entries.size(); }
    std::vector<FileSystem::FileDescription> entries;
    std::size_t position = 0;
  };
  using CFiles = CListing<FileSystem::IFileIterator>;
  struct CFolders : CListing<FileSystem::IDirectoryIterator> {
    // The caller gets a borrowed pointer; the folder lives as long as this listing, which holds
    // the reference.
    FileSystem::IFileDirectory* GetCurrentDirectory() override { return folders[position]; }
    std::vector<AutoPtr<FileSystem::IFileDirectory>> folders;
  };

  // Gives the names of either the folders or the matching files, in descending order. The order of
  // directory_iterator is unspecified, so only the sort makes the listing the same on each
  // machine.
  std::vector<std::string> Names(bool folders, const char* pattern) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_disk)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_directory() == folders && (folders || FileSystem::MatchPattern(pattern, name.c_str()))) names.push_back(name);
    }
    // Testing for greater than zero turns the name order round: the files a, b and D come out as
    // D, b, a.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return FileSystem::CompareNames(a.c_str(), b.c_str()) > 0; });
    return names;
  }

  std::filesystem::path m_disk;
  std::string m_path;
};

// Turns the result of a look-up into text, null included, so that whole lists and missing tools
// can be compared as strings.
std::string NameOf(ITool* tool) { return tool != nullptr ? tool->GetToolName() : "<null>"; }

// Runs each test on the process-wide Core kernel, with recording render and resource objects and a
// temporary folder mounted as the place of the data. Tests write files with Put, load the tools
// kernel with LoadOver or Load, and ask it through IToolsKernel. As the Core kernel outlives the
// fixture, TearDown must undo what SetUp did.
class ToolsKernel : public ::testing::Test {
protected:

  void SetUp() override {
    g_calls.clear();
    kernel.Init();
    kernel.SetLogger(&logger);
    kernel.RegisterDirectory(ENGINE_DIR);  // the grob library and its manager
    Core::CConfigSystem& config = *kernel.GetConfigSystem();
    // The recording objects are published before a tools kernel is loaded, so that the cursors it
    // registers and sets show up in them.
    config.AddPropertyObject("RenderSystem.renderSystem", static_cast<Render::IRenderSystem*>(render.Get()));
    config.AddPropertyObject("Kelm.resourceManager", static_cast<Kelm::IResourceManager*>(resources.Get()));
    grobManagerSubSystem = kernel.CreateObject(ULong(737427));
    // A failure here ends SetUp and skips the test body, but TearDown still runs, hence its null
    // check on the subsystem.
    ASSERT_NE(grobManagerSubSystem.Get(), nullptr);
    grobManagerSubSystem->Init();
    // The same object seen through a second interface: the first is used for Init and Shutdown,
    // this one for loading grobs.
    grobManager = grobManagerSubSystem;
    SimpleMeshesTesting::RegisterViewportClasses(kernel);
    Core::RegisterClass<CFixtureTool>(kernel);
    // Both classes must be registered before a file naming them is loaded; a class name unknown to
    // the kernel makes the load fail.
    Core::RegisterClass<CFixtureFactory>(kernel);
    std::filesystem::create_directories(folder);
    // Maps the temporary folder to "./", so Dat/Tools/F/F.Grob.qxx is read from that path below
    // the temporary folder, just where Write puts it.
    kernel.GetVirtualFileSystem()->MountFileSystem(500, (folder.string() + "/").c_str(), "./");
  }

  void TearDown() override {
    // The tools kernel goes first, while the grob manager and the configuration it uses as it is
    // destroyed are still there. Then the manager is shut down, its references are dropped and the
    // Core kernel ends.
    Unload();
    if (grobManagerSubSystem != nullptr) grobManagerSubSystem->Shutdown();
    grobManager = nullptr;
    grobManagerSubSystem = nullptr;
    // The logger is a member of the fixture and the Core kernel is not, so the kernel must forget
    // it before the fixture is destroyed.
    kernel.SetLogger(nullptr);
    kernel.Shutdown();
    std::filesystem::remove_all(folder);
  }

  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((folder / path).parent_path());
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // anything loads the file.
    std::ofstream(folder / path) << text;
  }

  // A file below the tools folder of the test.
  void Put(const std::string& path, const std::string& text) { Write(toolsRoot + "/" + path, text); }

  // As the root process does: under the root container as "ToolsKernel".
  IToolsKernel* Load(const char* file) {
    // The manager hands the new grob to kernelGrob, which holds the test's reference. The
    // interface returned below is borrowed from it and must not be used after Unload.
    grobManager->LoadInstance(kernelGrob, grobManager->GetDefaultParent(), file, "ToolsKernel", 0);
    return As<IToolsKernel>(kernelGrob);
  }
  IToolsKernel* LoadOver(const std::string& toolsPath) {
    // Puts the kernel file beside the tools folder: "Dat/Case1/Tools" gives
    // "Dat/Case1/ToolsKernel.Grob.qxx". The place follows toolsRoot and not toolsPath, so a kernel
    // can be given a path that names no folder.
    const std::string file = toolsRoot.substr(0, toolsRoot.rfind('/')) + "/ToolsKernel.Grob.qxx";
    Write(file, KernelFile(toolsPath));
    return Load(file.c_str());
  }
  // The kernel leaves the tree and is destroyed.
  void Unload() {
    // Makes a second call harmless: TearDown calls this even when the test has unloaded the kernel
    // itself.
    if (kernelGrob == nullptr) return;
    // The tree and the test each hold the kernel, so it is destroyed only when it has left its
    // parent and kernelGrob is emptied as well.
    if (Voxadel::IGrobContainer* parent = kernelGrob->GetParent()) parent->RemoveSubGrob(kernelGrob);
    kernelGrob = nullptr;
  }

  Voxadel::IGrobContainer* KernelContainer() { return As<Voxadel::IGrobContainer>(kernelGrob); }
  Voxadel::IGrobContainer* Root() { return grobManager->GetRootGrobContainer(); }
  static std::string InstanceNameOf(ICommon* object) {
    Voxadel::IGrob* grob = As<Voxadel::IGrob>(object);
    return grob != nullptr ? grob->GetInstanceName() : "<none>";
  }

  // "cursor x y" for each cursor the render system was given since the last call.
  std::vector<std::string> TakeCursorCalls() {
    std::vector<std::string> cursors;
    for (const std::string& call : render->calls) {
      if (call.starts_with("cursor ")) cursors.push_back(call);
    }
    // All calls are dropped, not just the cursor ones, so the next step sees only what it caused
    // itself.
    render->calls.clear();
    return cursors;
  }
  std::string ShownTexture() {
    // The cast checks nothing and holds only while the cursor texture is a CNamedMaterial.
    auto* texture = static_cast<SimpleMeshesTesting::CNamedMaterial*>(render->cursorTexture);
    return texture != nullptr ? texture->name : "<none>";
  }

  // Two factory files in one folder, sharing the tool folder below them.
  void WriteTwoFactoriesInOneFolder() {
    Put("Pair/A.Grob.qxx", FactoryFile("FA"));
    Put("Pair/B.Grob.qxx", FactoryFile("FB"));
    Put("Pair/Lines/Poly.Grob.qxx", ToolFile("LineCreationTools", "Poly", 100));
  }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  RecordingLogger logger;
  AutoPtr<CCallRecordingRenderSystem> render = recording::Made<CCallRecordingRenderSystem>();
  AutoPtr<CNamingResources> resources = recording::Made<CNamingResources>();
  AutoPtr<Kelm::IKelmSubSystem> grobManagerSubSystem;
  AutoPtr<Voxadel::IGrobManager> grobManager;
  AutoPtr<Voxadel::IGrob> kernelGrob;
  // The file system keeps what it has listed of a folder: each case of a test has a folder of its own.
  std::string toolsRoot = "Dat/Tools";
  // The process id keeps test processes that run at the same time out of each other's folders.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tools-kernel-" + std::to_string(getpid()));
};

TEST_F(ToolsKernel, IsMadeByNameAndByClassIDAndListedInItsCategory) {
  for (bool byName : {true, false}) {
    SCOPED_TRACE(byName ? "by name" : "by class id");
    // Making a kernel already publishes it, and a second one beside it is an error. The pointer is
    // local to the loop, so the first kernel is gone before the second is made. The ULong cast
    // picks the overload that takes a class id.
    AutoPtr<ICommon> made = byName ? kernel.CreateObject("Mirevo::CMirevoToolsKernel") : kernel.CreateObject(ULong(361969));
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(made->GetImplID(), 361969u);
    EXPECT_STREQ(dynamic_cast<CSimpleBaseObject*>(made.Get())->GetName(), "CMirevoToolsKernel");
    EXPECT_NE(As<IToolsKernel>(made), nullptr);
  }
  const std::vector<ULong> listed = ClassesInCategory(kernel, "MirevoToolsKernel");
  EXPECT_THAT(listed, ElementsAre(361969u));
}

// Each case writes tool folders of its own and checks the registry the kernel builds from
// them.
TEST_F(ToolsKernel, TheRegistryFollowsTheToolFolders) {
  // write runs before the kernel is loaded over the folder of the case, and check runs while it is
  // still loaded. The lambdas capture by reference, so they see the toolsRoot of their own case
  // when they run.
  struct Case {
    const char* name;
    std::function<void()> write;
    std::function<void(IToolsKernel&)> check;
  } cases[] = {
      {"two factory files in one folder give two factories, each with its own tools",
       [&] { WriteTwoFactoriesInOneFolder(); },
       [&](IToolsKernel& tools) {
         // A failed ASSERT in here leaves only the lambda: the loop still unloads the kernel and
         // goes on to the next case.
         ASSERT_EQ(tools.GetNumFactories(), 2u);
         EXPECT_STREQ(tools.GetToolFactoryID(0), "FA");
         EXPECT_STREQ(tools.GetToolFactoryID(1), "FB");
         ASSERT_EQ(tools.GetNumToolInFactory("FA"), 1u);
         ASSERT_EQ(tools.GetNumToolInFactory("FB"), 1u);
         ITool* first = tools.GetTool("FA", 0);
         ITool* second = tools.GetTool("FB", 0);
         // There is one Poly file for both factories, so it must be loaded once for each of them
         // and not shared.
         EXPECT_NE(first, second);
         // Each tool was initialised by its own factory, which lists it and holds its grob.
         for (const char* id : {"FA", "FB"}) {
           SCOPED_TRACE(id);
           IToolsFactory* factory = tools.GetToolFactory(id);
           ITool* tool = tools.GetTool(id, 0);
           EXPECT_EQ(static_cast<CFixtureTool*>(tool)->initialisedBy, factory);
           EXPECT_EQ(factory->GetNumRegisteredTools(), 1u);
           EXPECT_EQ(factory->GetTool(0), tool);
           // The tree has three levels: the tool below its factory, the factory below the kernel.
           EXPECT_EQ(As<Voxadel::IGrob>(tool)->GetParent(), As<Voxadel::IGrobContainer>(factory));
           EXPECT_EQ(As<Voxadel::IGrob>(factory)->GetParent(), KernelContainer());
         }
       }},
      {"a repeated factory ID replaces the earlier one with its tools",
       [&] {
         Put("First/A.Grob.qxx", FactoryFile("Same"));
         Put("First/T/Old.Grob.qxx", ToolFile("LineCreationTools", "Old", 1));
         // The folder Second comes after First in name order, so its factory is the later one and
         // must win. The files have different names so that the winner can be told by its instance
         // name.
         Put("Second/B.Grob.qxx", FactoryFile("Same"));
         Put("Second/T/New1.Grob.qxx", ToolFile("LineCreationTools", "New1", 1));
         Put("Second/T/New2.Grob.qxx", ToolFile("LineCreationTools", "New2", 2));
       },
       [&](IToolsKernel& tools) {
         ASSERT_EQ(tools.GetNumFactories(), 1u);
         EXPECT_EQ(InstanceNameOf(tools.GetToolFactory("Same")), "B.Grob.qxx");
         EXPECT_EQ(tools.GetNumToolInFactory("Same"), 2u);
         // The tools of the replaced factory must not be mixed into the list of the new one.
         EXPECT_EQ(NameOf(tools.GetToolName("Same", "LineCreationTools", "Old")), "<null>");
         EXPECT_EQ(NameOf(tools.GetTool("Same", 1)), "New2");
         // The one replaced is no longer among the kernel's children.
         ASSERT_EQ(KernelContainer()->GetNumSubGrobs(), 1u);
         EXPECT_EQ(KernelContainer()->GetSubGrob(0), As<Voxadel::IGrob>(tools.GetToolFactory("Same")));
       }},
      {"tools are listed by order number, equal orders in the name order of folders and files",
       [&] {
         Put("F/F.Grob.qxx", FactoryFile("F"));
         // In name order the scan finds a 200, b 100, c 300, D 100 and then T2a 100. Sorting by
         // order number alone gives b, D, T2a, a, c. The T2 file is written first so that the
         // order of writing cannot give the right answer by chance, and plain byte order would put
         // D before b.
         Put("F/T2/a.Grob.qxx", ToolFile("LineCreationTools", "T2a 100", 100));
         Put("F/T1/c.Grob.qxx", ToolFile("LineCreationTools", "c 300", 300));
         Put("F/T1/D.Grob.qxx", ToolFile("LineCreationTools", "D 100", 100));
         Put("F/T1/a.Grob.qxx", ToolFile("LineCreationTools", "a 200", 200));
         Put("F/T1/b.Grob.qxx", ToolFile("LineCreationTools", "b 100", 100));
       },
       [&](IToolsKernel& tools) {
         std::vector<std::string> listed;
         // The loop runs one index past the last on purpose, which adds the "<null>" at the end of
         // the expected list.
         for (ULong i = 0; i <= tools.GetNumToolInFactory("F"); ++i) listed.push_back(NameOf(tools.GetTool("F", i)));
         EXPECT_THAT(listed, ElementsAre("b 100", "D 100", "T2a 100", "a 200", "c 300", "<null>"));
         // The factory took them in that order.
         IToolsFactory* factory = tools.GetToolFactory("F");
         ASSERT_EQ(factory->GetNumRegisteredTools(), 5u);
         for (ULong i = 0; i < 5; ++i) EXPECT_EQ(factory->GetTool(i), tools.GetTool("F", i)) << i;
       }},
      {"look-ups by tools ID count only the tools of that ID",
       [&] {
         Put("Lines/Lines.Grob.qxx", FactoryFile("LinesToolsFactory"));
         Put("Lines/T/a.Grob.qxx", ToolFile("LineCreationTools", "P1", 1));
         Put("Lines/T/b.Grob.qxx", ToolFile("LineEditionTools", "E1", 2));
         Put("Lines/T/c.Grob.qxx", ToolFile("LineCreationTools", "P2", 3));
         Put("Lines/T/d.Grob.qxx", ToolFile("LineEditionTools", "E2", 4));
         Put("Lines/T/e.Grob.qxx", ToolFile("LineCreationTools", "P3", 5));
       },
       [&](IToolsKernel& tools) {
         const char* lines = "LinesToolsFactory";
         // The whole list is P1, E1, P2, E2, P3. Index 1 among the creation tools is therefore P2,
         // though index 1 of the factory is E1.
         EXPECT_EQ(NameOf(tools.GetToolID(lines, "LineCreationTools", 1)), "P2");
         EXPECT_EQ(NameOf(tools.GetToolID(lines, "LineCreationTools", 2)), "P3");
         EXPECT_EQ(NameOf(tools.GetToolID(lines, "LineCreationTools", 3)), "<null>");
         EXPECT_EQ(NameOf(tools.GetToolID(lines, "LineEditionTools", 0)), "E1");
         EXPECT_EQ(tools.GetNumToolInFactoryWithID(lines, "LineCreationTools"), 3u);
         // The tools ID must match as a whole; a mere beginning of it counts nothing.
         EXPECT_EQ(tools.GetNumToolInFactoryWithID(lines, "LineCreation"), 0u);
         EXPECT_EQ(NameOf(tools.GetToolName(lines, "LineEditionTools", "E2")), "E2");
         // The name exists in this factory, but under the other tools ID, and both must match.
         EXPECT_EQ(NameOf(tools.GetToolName(lines, "LineCreationTools", "E2")), "<null>");
       }},
      {"an unknown factory counts nothing, finds nothing and is an error where one is asked for",
       [&] { WriteTwoFactoriesInOneFolder(); },
       [&](IToolsKernel& tools) {
         EXPECT_EQ(tools.GetNumToolInFactory("Nope"), 0u);
         EXPECT_EQ(tools.GetNumToolInFactoryWithID("Nope", "LineCreationTools"), 0u);
         EXPECT_EQ(NameOf(tools.GetToolID("Nope", "LineCreationTools", 0)), "<null>");
         EXPECT_EQ(NameOf(tools.GetToolName("Nope", "LineCreationTools", "Poly")), "<null>");
         // ErrorOf gives the text of the error raised by the call, or "<no error>". Only these two
         // look-ups raise one, and the text must name the ID that was asked for.
         EXPECT_THAT(ErrorOf([&] { tools.GetToolFactory("Nope"); }), HasSubstr("GetToolFactory with ID Nope"));
         EXPECT_THAT(ErrorOf([&] { tools.GetTool("Nope", 0); }), HasSubstr("GetTool with ToolFactory ID Nope"));
       }},
      {"indexes past the last answer null",
       [&] { WriteTwoFactoriesInOneFolder(); },
       [&](IToolsKernel& tools) {
         EXPECT_EQ(tools.GetToolFactoryID(2), nullptr);
         // The largest index would slip through a check that adds one to it or treats it as
         // signed.
         EXPECT_EQ(tools.GetToolFactoryID(~0u), nullptr);
         EXPECT_EQ(tools.GetTool("FA", 1), nullptr);
         EXPECT_EQ(tools.GetToolID("FA", "LineCreationTools", 1), nullptr);
       }},
      {"files that are neither factories nor tools are let go; files beside or below the tool folders are not read",
       [&] {
         Put("F/F.Grob.qxx", FactoryFile("F"));
         // One plain grob lies where a factory is looked for and another where a tool is; both
         // load, and neither may stay in the registry or in the tree.
         Put("F/Plain.Grob.qxx", kPlainGrob);
         Put("F/T/Plain.Grob.qxx", kPlainGrob);
         Put("F/T/Tool.Grob.qxx", ToolFile("LineCreationTools", "Tool", 1));
         // The broken files mark the limits of the scan: this one has another ending, the next
         // lies directly in the tools folder, and the last lies one folder too deep.
         Put("F/T/Notes.txt", kBrokenFile);
         Put("Top.Grob.qxx", kBrokenFile);
         Put("F/T/Deeper/Deep.Grob.qxx", kBrokenFile);
       },
       [&](IToolsKernel& tools) {
         EXPECT_EQ(tools.GetNumFactories(), 1u);
         EXPECT_EQ(tools.GetNumToolInFactory("F"), 1u);
         EXPECT_EQ(KernelContainer()->GetNumSubGrobs(), 1u);
         // Only the kernel is left under the root container.
         ASSERT_EQ(Root()->GetNumSubGrobs(), 1u);
         EXPECT_EQ(Root()->GetSubGrob(0), kernelGrob.Get());
       }},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toolsRoot = "Dat/Case" + std::to_string(++number) + "/Tools";
    c.write();
    IToolsKernel* tools = nullptr;
    // Catching the error as text puts its message into the failure report. Both ASSERTs here end
    // the whole test, not just the case.
    ASSERT_EQ(ErrorOf([&] { tools = LoadOver(toolsRoot); }), "<no error>");
    ASSERT_NE(tools, nullptr);
    c.check(*tools);
    // The next case loads a kernel of its own, which fails while this one is still published.
    Unload();
  }
}

// Whatever order the file system lists folders and files in, the factories and the tools of equal
// order come in name order, so that look-ups by index are the same on every run.
TEST_F(ToolsKernel, TheScanVisitsFoldersAndFilesInNameOrderWhateverTheFileSystemsOrder) {
  Put("Alpha/Alpha.Grob.qxx", FactoryFile("Alpha"));
  Put("Alpha/T1/b.Grob.qxx", ToolFile("LineCreationTools", "b", 100));
  Put("Alpha/T1/D.Grob.qxx", ToolFile("LineCreationTools", "D", 100));
  Put("Alpha/T1/a.Grob.qxx", ToolFile("LineCreationTools", "a", 200));
  Put("Alpha/T2/a.Grob.qxx", ToolFile("LineCreationTools", "T2a", 100));
  Put("Beta/Beta.Grob.qxx", FactoryFile("Beta"));
  // This file comes before Beta.Grob.qxx by name, but the reversed listing gives it second. Its ID
  // tells which of the two was registered first.
  Put("Beta/Alpha.Grob.qxx", FactoryFile("Beta first"));
  // The fixture factories fetch their tools from the published kernel, so one must be there before
  // the scan starts. Its path names no folder, so all that is registered later comes from the scan
  // below.
  IToolsKernel* tools = LoadOver("Dat/NoTools");  // published, with an empty registry
  ASSERT_NE(tools, nullptr);
  CReversedFolder listing(folder / toolsRoot, toolsRoot + "/");
  // The scan is run by hand on the kernel's own container and registry, so its results can be
  // asked for through the kernel as usual.
  Mirevo::CToolScan(*grobManager, *KernelContainer(), *Mirevo::ToolsKernelRegistries().tools).ScanFolder(listing);
  ASSERT_EQ(tools->GetNumFactories(), 3u);
  EXPECT_STREQ(tools->GetToolFactoryID(0), "Alpha");
  EXPECT_STREQ(tools->GetToolFactoryID(1), "Beta first");
  EXPECT_STREQ(tools->GetToolFactoryID(2), "Beta");
  std::vector<std::string> listed;
  for (ULong i = 0; i < tools->GetNumToolInFactory("Alpha"); ++i) listed.push_back(NameOf(tools->GetTool("Alpha", i)));
  // T1 gives a 200, b 100, D 100 and T2 gives a 100, which sorts to b, D, T2a, a. If the reversed
  // listing were taken as it comes, the three tools of order 100 would be T2a, D, b.
  EXPECT_THAT(listed, ElementsAre("b", "D", "T2a", "a"));
}

// Many tools of one order keep the order they were found in.
TEST(ToolRegistry, ToolsOfEqualOrderKeepTheirOrder) {
  Mirevo::CToolRegistry::ToolList found;
  // Names are the positions 0 to 63; even ones get order 10 and odd ones order 0. The list is long
  // because an unstable sort may still leave a short one in order. The tool and factory pointers
  // are null, as only the sorting is tested.
  for (int i = 0; i < 64; ++i) found.push_back({std::to_string(i), "LooseTools", nullptr, i % 2 == 0 ? 10 : 0});
  Mirevo::CToolRegistry registry;
  registry.Add("Loose", nullptr, found);
  std::vector<std::string> expected;
  // One pass for each order number, lowest first, gives 1, 3, up to 63, and then 0, 2, up to 62.
  for (int order : {0, 10}) {
    for (const auto& entry : found) {
      if (entry.order == order) expected.push_back(entry.name);
    }
  }
  std::vector<std::string> listed;
  for (const auto& entry : *registry.FindTools("Loose")) listed.push_back(entry.name);
  EXPECT_EQ(listed, expected);
}

TEST_F(ToolsKernel, AFileTheGrobManagerCannotLoadIsItsErrorNamingTheFile) {
  Put("F/F.Grob.qxx", FactoryFile("F"));
  // The text itself is a proper grob file; only its class is unknown. The error arises two folders
  // down in the scan and must still reach the caller of the load, with the file's name in it.
  Put("F/T/Bad.Grob.qxx", "<Grob class=\"KernelTesting::NoSuchTool\"/>\n");
  EXPECT_THAT(ErrorOf([&] { LoadOver(toolsRoot); }), HasSubstr("Bad.Grob.qxx"));
}

TEST_F(ToolsKernel, AToolsPathNamingNoFolderLeavesTheRegistryEmptyAndSaysSoOnce) {
  IToolsKernel* tools = LoadOver("Dat/Missing/Tools");
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->GetNumFactories(), 0u);
  EXPECT_EQ(tools->GetToolFactoryID(0), nullptr);
  // A missing folder is no error but must leave a trace: exactly one log line may hold the path.
  EXPECT_EQ(std::count_if(logger.lines.begin(), logger.lines.end(),
                          [](const std::string& line) { return line.find("Dat/Missing/Tools") != std::string::npos; }),
            1);
}

TEST_F(ToolsKernel, CursorsAreRegisteredInOrderAndTheFirstRegistrationOfANameWins) {
  IToolsKernel* tools = LoadOver(toolsRoot);
  ASSERT_NE(tools, nullptr);
  // The order of these loads is the order of registration, and so the cursor index: the arrow is
  // 0, the cross 1 and Tattoo 7.
  EXPECT_THAT(resources->textures,
              ElementsAre("Dat/Textures/CursorArrow.tga", "Dat/Textures/CursorCross.tga",
                          "Dat/Textures/MouseCursor/Sombra_ojos.tga", "Dat/Textures/MouseCursor/pintalabios.tga",
                          "Dat/Textures/MouseCursor/Perfilador.tga", "Dat/Textures/MouseCursor/Desmakeup.tga",
                          "Dat/Textures/MouseCursor/Base.tga", "Dat/Textures/MouseCursor/Tattoo.tga"));
  // Drops what loading the kernel has recorded, so the first step sees only its own call.
  render->calls.clear();
  struct Step {
    // The steps share one kernel and build on each other: a step that must change nothing expects
    // the texture of the step before it, and an empty cursor list means that the render system was
    // not called.
    const char* what;
    std::function<void()> run;
    std::vector<std::string> cursors;  // the render system's cursor calls
    const char* texture;               // the texture shown after the step
  } steps[] = {
      {"index 0", [&] { tools->SetCursor(ULong(0)); }, {"cursor 13 11"}, "Dat/Textures/CursorArrow.tga"},
      {"index 1", [&] { tools->SetCursor(ULong(1)); }, {"cursor 15 16"}, "Dat/Textures/CursorCross.tga"},
      {"by name", [&] { tools->SetCursor("Tattoo"); }, {"cursor 6 23"}, "Dat/Textures/MouseCursor/Tattoo.tga"},
      {"the arrow registered again",
       [&] {
         // Other numbers and another texture under a known name: had they replaced the first
         // registration, the next call would record "cursor 1 2".
         tools->RegisterCursor("Dat/Textures/Other.tga", "ArrowCursor", 1, 2);
         tools->SetCursor("ArrowCursor");
       },
       {"cursor 13 11"}, "Dat/Textures/CursorArrow.tga"},
      {"the cross keeps index 1", [&] { tools->SetCursor(ULong(1)); }, {"cursor 15 16"}, "Dat/Textures/CursorCross.tga"},
      {"an unknown name", [&] { tools->SetCursor("NoSuchCursor"); }, {}, "Dat/Textures/CursorCross.tga"},
      {"an index past the last", [&] { tools->SetCursor(ULong(8)); }, {}, "Dat/Textures/CursorCross.tga"},
      {"a new name takes the next index",
       [&] {
         // Eight cursors hold the indexes 0 to 7, and the repeated arrow took none, so this one
         // must get 8, the index that found nothing a step earlier.
         tools->RegisterCursor("Dat/Textures/Extra.tga", "Extra", 3, 4);
         tools->SetCursor(ULong(8));
       },
       {"cursor 3 4"}, "Dat/Textures/Extra.tga"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.run();
    EXPECT_EQ(TakeCursorCalls(), step.cursors);
    EXPECT_EQ(ShownTexture(), step.texture);
  }
  // A refused registration must not even ask for its texture.
  EXPECT_EQ(std::count(resources->textures.begin(), resources->textures.end(), "Dat/Textures/Other.tga"), 0);
}

TEST_F(ToolsKernel, InitKernelAgainShutsTheFirstRegistrysFactoriesDownAndEmptiesTheCursors) {
  WriteTwoFactoriesInOneFolder();
  IToolsKernel* tools = LoadOver(toolsRoot);
  ASSERT_NE(tools, nullptr);
  // The id is kept instead of the pointer, because the factory is gone after InitKernel and a new
  // one could lie at the same address.
  const ULong firstID = As<Voxadel::IGrob>(tools->GetToolFactory("FA"))->GetInstanceID();
  // Loading alone shuts nothing down, so the calls checked next come from InitKernel.
  ASSERT_TRUE(g_calls.empty());
  tools->InitKernel();
  EXPECT_THAT(g_calls, ElementsAre("shutdown A.Grob.qxx", "shutdown B.Grob.qxx"));
  // Built again from the folder: new factories, and only they are the kernel's children.
  ASSERT_EQ(tools->GetNumFactories(), 2u);
  EXPECT_NE(As<Voxadel::IGrob>(tools->GetToolFactory("FA"))->GetInstanceID(), firstID);
  EXPECT_EQ(KernelContainer()->GetNumSubGrobs(), 2u);
  // The old factory is gone from the manager too, not just from the registry.
  EXPECT_EQ(grobManager->GetGrobByInstanceID(firstID), nullptr);
  // No cursor is left until a later grob Init registers them again.
  render->calls.clear();
  // Both ways to a cursor are tried, as the names and the indexes must both be empty.
  tools->SetCursor("ArrowCursor");
  tools->SetCursor(ULong(0));
  EXPECT_TRUE(TakeCursorCalls().empty());
}

TEST_F(ToolsKernel, ItsDestructionShutsItsFactoriesDown) {
  WriteTwoFactoriesInOneFolder();
  ASSERT_NE(LoadOver(toolsRoot), nullptr);
  // Drops the last references to the kernel, so its destructor runs here, and it must reach the
  // factories while they still exist.
  Unload();
  EXPECT_THAT(g_calls, ElementsAre("shutdown A.Grob.qxx", "shutdown B.Grob.qxx"));
}

// The key goes with the kernel, unless it no longer names it: the root may have removed the whole
// domain, or the key may name another object since.
TEST_F(ToolsKernel, ItsDestructionWithdrawsThePublishedKeyOnlyWhileTheKeyStillNamesIt) {
  enum Before { eKeyKept, eDomainRemoved, eKeyTakenByAnother };
  Core::CConfigSystem& config = *kernel.GetConfigSystem();
  // Each pass loads a new kernel, which works only if the pass before has left the key free.
  for (Before before : {eKeyKept, eDomainRemoved, eKeyTakenByAnother}) {
    SCOPED_TRACE(before);
    IToolsKernel* tools = LoadOver(toolsRoot);
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(config.GetProperty(CMirevoToolsKernel::kPublishedKey).GetInterface(IToolsKernel::iid), tools);
    // The test holds its own reference, so the object can still be compared after the kernel is
    // gone.
    AutoPtr<ICommon> other = kernel.CreateObject("Voxadel::CBaseGrob");
    // The key goes with its domain, so the kernel finds nothing to withdraw and must not raise an
    // error over it.
    if (before == eDomainRemoved) config.RemoveSubDomain("Mirevo");
    if (before == eKeyTakenByAnother) {
      config.RemoveProperty(CMirevoToolsKernel::kPublishedKey);
      config.AddPropertyObject(CMirevoToolsKernel::kPublishedKey, other);
    }
    EXPECT_EQ(ErrorOf([&] { Unload(); }), "<no error>");
    // In the first two cases no key may be left; in the third the key belongs to the other object
    // and must stay.
    EXPECT_EQ(config.ExistProperty(CMirevoToolsKernel::kPublishedKey), before == eKeyTakenByAnother);
    if (before == eKeyTakenByAnother) {
      // Both sides ask for the same interface, so equal pointers mean the same object.
      EXPECT_EQ(config.GetProperty(CMirevoToolsKernel::kPublishedKey).GetInterface(1), other->GetInterface(1));
      // The kernel has rightly left this key alone, so the test removes it; otherwise the next
      // kernel to be loaded would find it taken.
      config.RemoveProperty(CMirevoToolsKernel::kPublishedKey);
    }
  }
}

TEST_F(ToolsKernel, ASecondKernelIsCoresPropertyExistsErrorAndTheFirstStaysPublished) {
  IToolsKernel* first = LoadOver(toolsRoot);
  ASSERT_NE(first, nullptr);
  // Creating the object is enough for the error, with no file loaded and no grob Init, because the
  // kernel publishes itself as it is made.
  EXPECT_THAT(ErrorOf([&] { kernel.CreateObject(ULong(CMirevoToolsKernel::implID)); }),
              HasSubstr("mirevoToolsKernel property already exists"));
  // The second one fails before it owns the key, so its end must not withdraw the key of the
  // first.
  EXPECT_EQ(kernel.GetConfigSystem()->GetProperty(CMirevoToolsKernel::kPublishedKey).GetInterface(IToolsKernel::iid), first);
}

// The shipped kernel file as the root process loads it: its tools path names the shipped factory
// folder, whose four factories it registers in the name order of their folders; the category
// "MirevoTools" lists the same classes.
TEST_F(ToolsKernel, TheShippedKernelLoadedUnderTheRootContainerRegistersTheFourShippedFactories) {
  // The shipped data goes to the same mount point as the temporary folder, so the Dat paths in the
  // shipped files can be found.
  kernel.GetVirtualFileSystem()->MountFileSystem(500, (std::string(DATA_DIR) + "/").c_str(), "./");
  IToolsKernel* tools = Load("Dat/Grobs/Instances/Tools/MirevoToolsKernel.Grob.qxx");
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(kernelGrob->GetParent(), Root());
  EXPECT_EQ(kernelGrob->GetInstanceName(), "ToolsKernel");
  std::string path;
  EXPECT_TRUE(kernelGrob->GetProperty("[sPath]", path));
  EXPECT_EQ(path, "Dat/Grobs/Instances/Tools/Factories");
  // Starts at -1 so that the 0 expected below can only have come from the file.
  Long activeFactory = -1;
  EXPECT_TRUE(kernelGrob->GetProperty("Data.iActiveFactory", activeFactory));
  EXPECT_EQ(activeFactory, 0);
  EXPECT_EQ(kernel.GetConfigSystem()->GetProperty(CMirevoToolsKernel::kPublishedKey).GetInterface(IToolsKernel::iid), tools);
  std::vector<std::string> factoryIDs;
  std::vector<ULong> factoryClasses;
  for (ULong i = 0; i < tools->GetNumFactories(); ++i) {
    factoryIDs.emplace_back(tools->GetToolFactoryID(i));
    // Each factory is fetched by the ID just listed, so the list and the look-up by ID are checked
    // against each other.
    IToolsFactory* factory = tools->GetToolFactory(factoryIDs.back().c_str());
    factoryClasses.push_back(factory->GetImplID());
    EXPECT_EQ(As<Voxadel::IGrob>(factory)->GetParent(), KernelContainer()) << factoryIDs.back();
  }
  EXPECT_THAT(factoryIDs, ElementsAre("LinesToolsFactory", "LooseToolsFactory", "MoldToolsFactory", "NodeToolsFactory"));
  const std::vector<ULong> listed = ClassesInCategory(kernel, "MirevoTools");
  // The registry follows the folder names and the category has an order of its own, so the classes
  // are compared as a set.
  EXPECT_THAT(listed, ::testing::UnorderedElementsAreArray(factoryClasses));
  // Fixes the class ids themselves; another class joining the category, a fixture class for
  // example, would fail here.
  EXPECT_THAT(listed, ElementsAre(24201u, 521180u, 619416u, 732331u));
}

}  // namespace
