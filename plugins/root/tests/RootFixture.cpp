#include "RootFixture.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "ConfigSystem.h"
#include "FixtureScript.h"
#include "support/ErrorText.h"

namespace RootTesting {

namespace {

// A new object starts with one reference and the AutoPtr adds a second; the release leaves the
// AutoPtr as sole owner.
template <class T, class... Arguments>
AutoPtr<T> Made(Arguments&&... arguments) {
  AutoPtr<T> made(new T(std::forward<Arguments>(arguments)...));
  made->Release();
  return made;
}

// Gives the exact bits as eight hex digits, so colours compare without rounding: 1.0 becomes
// 3F800000. The ninth character is the terminating zero.
std::string Bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  char text[9];
  std::snprintf(text, sizeof text, "%08X", bits);
  return text;
}

// Scheduled in place of a process: writes the process's name down, then hands on every call.
class CExecNote : public CObject<CBaseObject, Kelm::IKelmProcess> {
public:
  CExecNote(Kelm::IKelmProcess* process, std::vector<std::string>& frames) : m_process(process), m_frames(frames) {}
  const char* GetName() override { return m_process->GetName(); }
  ULong GetImplID() override { return m_process->GetImplID(); }
  void Init(const Kelm::CKelmExecutionContext& context) override { m_process->Init(context); }
  ExecAction Exec(const Kelm::CKelmExecutionContext& context) override {
    // The name is noted before the call, so a process whose Exec raises still shows up in the
    // record.
    m_frames.emplace_back(m_process->GetName());
    return m_process->Exec(context);
  }
  void Shutdown(const Kelm::CKelmExecutionContext& context) override { m_process->Shutdown(context); }
  void OnSleep(const Kelm::CKelmExecutionContext& context) override { m_process->OnSleep(context); }
  void OnWakeUp(const Kelm::CKelmExecutionContext& context) override { m_process->OnWakeUp(context); }
  ICommon* Signal(const char* name, ICommon* argument) override { return m_process->Signal(name, argument); }

private:
  AutoPtr<Kelm::IKelmProcess> m_process;
  // This refers to the kelm's own list, which is declared before the process manager there and so
  // outlives the notes the manager holds.
  std::vector<std::string>& m_frames;
};

}  // namespace

void CTextureLoads::LoadResource(AutoPtr<Kelm::IResource>& out, const char* name, ULong system) {
  // The temporary AutoPtr lives until the end of the statement, long enough for `out` to take its
  // own reference.
  out = system == 700 ? Made<CNamedTexture>(name).Get() : nullptr;
}

// Depth and stencil are left out of the record, and a null colour is written as a default point.
// Flags 3 with the colour 1, 0, 0, 1 give "clear 3 3F800000 00000000 00000000 3F800000".
Long CRenderCalls::Clear(ULong flags, const Math::CPoint4f* colour, float, ULong) {
  const Math::CPoint4f c = colour != nullptr ? *colour : Math::CPoint4f{};
  calls.push_back("clear " + std::to_string(flags) + " " + Bits(c.x) + " " + Bits(c.y) + " " + Bits(c.z) + " " + Bits(c.w));
  return 0;
}

void CRenderCalls::SetCursor(Long hotSpotX, Long hotSpotY, Kelm::IResource* texture) {
  auto* named = dynamic_cast<CNamedTexture*>(texture);
  // A null texture and one of another class both read "none", since the cast gives null for
  // either.
  calls.push_back("cursor " + std::to_string(hotSpotX) + " " + std::to_string(hotSpotY) + " " +
                  (named != nullptr ? named->file : std::string("none")));
}

CSchedulingKelm::CSchedulingKelm() : m_manager(m_clock) { m_manager.StartClock(); }

Long CSchedulingKelm::AddProcess(Kelm::IKelmProcess* process, const Kelm::CPMExecEnv& env) {
  added.push_back(std::string(process->GetName()) + " " + std::to_string(env.life) + " " + std::to_string(env.periodms) +
                  " " + std::to_string(env.priority) + " " + std::to_string(env.tini) + " " + std::to_string(env.tend) +
                  " " + std::to_string(env.subID));
  // The manager gets the note, not the process, so the id returned here belongs to the note;
  // killing or putting to sleep by that id reaches the process through it.
  return m_manager.AddProcess(Made<CExecNote>(process, frames), env);
}

void CSchedulingKelm::RunFrame() {
  // Time moves only here, 10 at a time from 1000, so the first frame runs at 1010 and timing is
  // the same in every run.
  m_clock.now += 10;
  m_manager.ExecuteFrame();
}

// ---------------------------------------------------------------------------------------------------
// The fixture.

void RootTest::SetUp() {
  KernelWithFolder::SetUp();
  // ShutdownProcesses does nothing once this is set, so each set-up starts with it cleared.
  m_processesShutDown = false;
  std::string error = ErrorOf([&] {
    kernel.RegisterDirectory(SCRIPT_FIXTURE_DIR);
    kernel.RegisterDirectory(PRODUCT_DIR);
    MountData(500);
    CopyShipped("Dat/Scripts/Input.qxs");
    CopyShipped("Dat/Grobs/Instances/Tools/MirevoToolsKernel.Grob.qxx");
    PublishWindowLayer();
    StartSubSystems();
  });
  ASSERT_EQ(error, "<no error>");
  ScriptSends().clear();
}

// The casts choose which interface's address is stored in each property. The window handle is
// merely the address of a member.
void RootTest::PublishWindowLayer() {
  Platform::SetControllerBackEnd(&controllers);
  kelm = Made<CSchedulingKelm>();
  render = Made<CRenderCalls>();
  textures = Made<CTextureLoads>();
  Config().AddProperty("Kelm.hWnd", static_cast<void*>(&window), Core::CProperty::eNone);
  Config().AddProperty("Kelm.bWndActive", true, Core::CProperty::eNone);
  Config().AddProperty("Kelm.OnFocus", static_cast<ICommon*>(nullptr), Core::CProperty::eNone);
  Config().AddPropertyObject("Kelm.kelm", static_cast<Kelm::IKelm*>(kelm.Get()));
  Config().AddPropertyObject("Kelm.resourceManager", static_cast<Kelm::IResourceManager*>(textures.Get()));
  Config().AddPropertyObject("RenderSystem.renderSystem", static_cast<Render::IRenderSystem*>(render.Get()));
}

// The input system and the grob manager as the window layer starts its subsystems.
void RootTest::StartSubSystems() {
  tactor = kernel.CreateObject(ULong(15000));
  tactor->Init();
  grobManager = kernel.CreateObject(ULong(737427));
  grobManager->Init();
}

// Subsystems stop in the reverse order of their start. The null and existence checks let this run
// after a set-up or a start that stopped halfway.
void RootTest::TearDown() {
  ShutdownProcesses();
  rootProcess = nullptr;
  kelm = nullptr;
  if (grobManager != nullptr) grobManager->Shutdown();
  grobManager = nullptr;
  if (tactor != nullptr) tactor->Shutdown();
  tactor = nullptr;
  if (Config().ExistProperty("Script.script")) Config().RemoveProperty("Script.script");
  if (Config().FindSubDomain("Mirevo") != nullptr) Config().RemoveSubDomain("Mirevo");  // after a failed start
  Config().RemoveSubDomain("Kelm");
  Config().RemoveProperty("RenderSystem.renderSystem");
  render = nullptr;
  textures = nullptr;
  Platform::SetControllerBackEnd(nullptr);
  KernelWithFolder::TearDown();
}

void RootTest::ShutdownProcesses() {
  if (m_processesShutDown || kelm == nullptr) return;
  // Set before the call, so a test that shuts down early, or a shutdown that raises, is not
  // followed by a second one from TearDown.
  m_processesShutDown = true;
  kelm->ShutdownAll();
}

// Looked up each time: the kernel unloads the fixture's library when it shuts down between tests.
std::vector<std::string>& RootTest::ScriptSends() {
  // Gives callers a list to refer to, even when the library is not loaded.
  static std::vector<std::string> none;
  void* module = dlopen((std::string(SCRIPT_FIXTURE_DIR) + "/ScriptFixture.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (module == nullptr) return none;
  auto function = reinterpret_cast<Fixture::FixtureRecordFunction>(dlsym(module, "ScriptFixtureRecord"));
  Fixture::FixtureRecord* record = function != nullptr ? function() : nullptr;
  dlclose(module);
  return record != nullptr ? record->sends : none;
}

void RootTest::WriteData(const std::string& relativePath, const std::string& text) {
  const std::filesystem::path file = root / "data" / relativePath;
  std::filesystem::create_directories(file.parent_path());
  // Binary mode keeps line ends exactly as given.
  std::ofstream(file, std::ios::binary) << text;
}

void RootTest::CopyShipped(const std::string& relativePath) {
  const std::filesystem::path file = root / "data" / relativePath;
  std::filesystem::create_directories(file.parent_path());
  // Copying onto an existing file raises an error, so each file is copied once per data folder.
  std::filesystem::copy_file(std::filesystem::path(SHIPPED_DATA_DIR) / relativePath, file);
}

// Call this before StartRoot, which reads these settings. "Script.options" is not set, so the
// default load options apply.
void RootTest::WriteImageAndSettings() {
  WriteData("Dat/Scripts/Test/Test.image.xml", "<Image><Class name=\"Tessamor\" classSide=\"Fixture::CRecorderClass\"/></Image>");
  WriteData("Dat/Scripts/Test/Stubs.xml", "<Stubs/>");
  Config().AddPropertyString("Script.stImage", "Dat/Scripts/Test/Test.image.xml");
  Config().AddPropertyString("Script.stubsInfoDir", "Dat/Scripts/Test/");
  Config().AddPropertyString("Script.stStubsInfoFile", "Stubs.xml");
}

std::string RootTest::StartRoot() {
  return ErrorOf([&] {
    // Stored before it is added, so TearDown can let go of it even when adding raises.
    rootProcess = kernel.CreateObject(ULong(184754));
    kelm->AddProcess(rootProcess, Kelm::CPMExecEnv(0, static_cast<Kelm::CPMExecEnv::TPriority>(kRootPriority), 0));
  });
}

IScript* RootTest::Engine() {
  if (!Config().ExistProperty("Script.script")) return nullptr;
  return static_cast<IScript*>(Config().GetProperty("Script.script").GetInterface(IScript::iid));
}

}  // namespace RootTesting
