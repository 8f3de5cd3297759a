#pragma once
// A started kernel with the engine libraries and the fixture script classes loaded, a data folder
// mounted at the root of the virtual tree, the engine made by class id 2000, and a proxy that
// forwards Fixture::ICounter through it.
#include <dlfcn.h>

#include <fstream>
#include <string>

#include "FixtureScript.h"
#include "IScript.h"
#include "MemoryManager.h"
#include "support/KernelWithFolder.h"

// The image and stubs every proxy test uses: the recorder stubbed for class id 9100.
inline const char* recorderImage =
    "<Image><Class name=\"Recorder\" classSide=\"Fixture::CRecorderClass\" instances=\"Fixture::CRecorder\"/></Image>";
inline const char* recorderStubs =
    "<Stubs><Stub classId=\"9100\" class=\"Recorder\">"
    "<Method iid=\"7771\" n=\"4\" selector=\"add:to:\"/>"
    "<Method iid=\"7771\" n=\"5\" selector=\"name\"/>"
    "<Method iid=\"1\" n=\"4\" selector=\"echo:\"/>"
    "<Method iid=\"1\" n=\"5\" selector=\"nothing\"/>"
    "<Method iid=\"1\" n=\"6\" selector=\"fail\"/>"
    "<Method iid=\"1\" n=\"7\" selector=\"three:args:here:\"/>"
    "<Method iid=\"1\" n=\"8\" selector=\"count\"/>"
    "<Method iid=\"1\" n=\"9\" selector=\"forward:\"/>"
    "<Method iid=\"1\" n=\"10\" selector=\"proxy\"/>"
    "<Method iid=\"1\" n=\"11\" selector=\"keep:\"/>"
    "<Method iid=\"1\" n=\"12\" selector=\"kept\"/>"
    "</Stub>"
    "<Stub classId=\"9200\" class=\"Recorder\">"
    "<Method iid=\"100\" n=\"4\" selector=\"init:\"/>"
    "<Method iid=\"100\" n=\"5\" selector=\"exec:\"/>"
    "<Method iid=\"100\" n=\"6\" selector=\"shutdown:\"/>"
    "</Stub></Stubs>";

class ScriptTest : public KernelWithFolder {
protected:
  void SetUp() override {
    KernelWithFolder::SetUp();
    kernel.RegisterDirectory(SCRIPT_FIXTURE_DIR);
    MountData(500);
    void* module = dlopen((std::string(SCRIPT_FIXTURE_DIR) + "/ScriptFixture.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    auto function = reinterpret_cast<Fixture::FixtureRecordFunction>(dlsym(module, "ScriptFixtureRecord"));
    dlclose(module);
    ASSERT_NE(function, nullptr);
    record = function();
    record->sends.clear();
    engine = kernel.CreateObject(2000);
    ASSERT_NE(engine.Get(), nullptr);
  }
  void TearDown() override {
    engine = nullptr;
    KernelWithFolder::TearDown();
  }

  void WriteData(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(Data() + "/" + name).parent_path());
    std::ofstream(Data() + "/" + name) << text;
  }
  // Loads the recorder's image strictly; true when it loaded.
  bool LoadRecorder() {
    WriteData("Test.image.xml", recorderImage);
    WriteData("Stubs/Stubs.xml", recorderStubs);
    const auto* errors = engine->LoadImage("Test.image.xml", "Stubs", "Stubs.xml", Varnoth::Core::scriptLoadStrict);
    for (const auto& error : *errors) ADD_FAILURE() << error.file << ":" << error.line << ": " << error.text;
    return errors->empty();
  }

  Varnoth::AutoPtr<Varnoth::IScript> engine;
  Fixture::FixtureRecord* record = nullptr;
};

// A native proxy the way the system's facades make one: registered at construction with its own
// 400-byte buffer, unregistered at destruction; calls reset the cursor, push, invoke and pop.
class CTestProxy : public Varnoth::CObject<Varnoth::CBaseObject, Varnoth::IScriptProxy, Fixture::ICounter> {
public:
  CTestProxy(Varnoth::IScript* engine, Varnoth::ULong classID) : m_engine(engine) {
    registered = m_engine->RegisterProxy(classID, &m_computerID, &m_stubID, this);
    m_buffer = VarnothNew(Varnoth::Core::scriptBufferSize);
  }
  ~CTestProxy() override {
    if (m_engine != nullptr) m_engine->UnregisterProxy(&m_computerID, m_stubID);
    VarnothDelete(m_buffer);
  }
  const char* GetName() override { return "TestProxy"; }
  Varnoth::ULong GetStubID() override { return m_stubID; }
  Varnoth::ULong GetSystemID() override { return 1; }
  Varnoth::ULong GetComputerID() override { return m_computerID; }

  Varnoth::Long Add(Varnoth::Long a, Varnoth::Long b) override {
    Start();
    Push(Varnoth::Core::eTagInt, a);
    Push(Varnoth::Core::eTagInt, b);
    last = Invoke(4, Fixture::ICounter::iid);
    return Pop<Varnoth::Long>(Varnoth::Core::eTagInt32);
  }

  void Start() { m_cursor = m_buffer; }
  void Push(Varnoth::Long tag, std::intptr_t value) { m_engine->PushValue(&m_cursor, tag, value); }
  Varnoth::Long Invoke(Varnoth::ULong method, Varnoth::ULong interfaceID) {
    return m_engine->Invoke(method, interfaceID, m_buffer, m_stubID, &m_computerID);
  }
  template <class T>
  T Pop(Varnoth::Long tag) {
    T value{};
    m_engine->PopValue(&m_cursor, tag, &value);
    return value;
  }
  void* Cursor() const { return m_cursor; }
  void* Buffer() const { return m_buffer; }
  Varnoth::Long References() const { return GetRefCount(); }
  void ForgetEngine() { m_engine = nullptr; }

  bool registered = false;
  Varnoth::Long last = 0;

private:
  Varnoth::IScript* m_engine;
  Varnoth::ULong m_computerID = 0;
  Varnoth::ULong m_stubID = 0;
  void* m_buffer = nullptr;
  void* m_cursor = nullptr;
};
