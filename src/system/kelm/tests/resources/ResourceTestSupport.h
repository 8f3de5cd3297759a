#pragma once
// What the resource tests share: a started kernel with the frame counter that resources read,
// settings of resource systems, and the error text of a call.
#include <gtest/gtest.h>

#include <string>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "TestResources.h"
#include "support/ErrorText.h"

namespace ResourceFixture {

class ResourceTest : public ::testing::Test {
protected:
  void SetUp() override {
    kernel.Init();
    Config().AddPropertyPointer("Kelm.iFrameCount", &frame, Core::CProperty::eNone);
  }
  void TearDown() override { kernel.Shutdown(); }

  Core::CConfigSystem& Config() { return *kernel.GetConfigSystem(); }
  void SetMaxMemory(const char* system, Long megabytes) {
    Config().AddProperty((std::string("Kelm.ResourceManager.") + system + ".iMaxMemory").c_str(), megabytes,
                         Core::CProperty::eNone);
  }
  bool HasKey(const std::string& key) { return Config().ExistProperty(key.c_str()); }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  Long frame = 0;
};

// A started system of the test kind, named "Textures", released at the end of the test.
class ResourceSystemTest : public ResourceTest {
protected:
  void SetUp() override {
    ResourceTest::SetUp();
    system = new CTestResourceSystem("Textures", 700);
    system->Release();
  }
  void TearDown() override {
    system = nullptr;
    ResourceTest::TearDown();
  }
  // Reads the settings of the system; they are written before it starts.
  void Start() { system->Init(); }
  AutoPtr<Kelm::IResource> LoadAt(Long atFrame, const char* name) {
    frame = atFrame;
    return system->LoadResource(name);
  }

  AutoPtr<CTestResourceSystem> system;
};

inline Kelm::CBaseResource& AsBase(const AutoPtr<Kelm::IResource>& resource) {
  return *static_cast<Kelm::CBaseResource*>(resource.Get());
}

}  // namespace ResourceFixture
