// Object properties whose text is no class name: resources of the resource system named by the
// property's kind, loaded through the window layer's resource manager.
#include "ConfigSystem.h"
#include "GrobTestSupport.h"
#include "Kelm/IResource.h"
#include "Kelm/ResourceManager.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;

namespace {

constexpr ULong kFixtureTextures = 7700;  // a resource system of the resource fixture plug-in
constexpr ULong kNoSystem = 7702;

class ResourceObjectTest : public GrobTest {
protected:
  void SetUp() override {
    GrobTest::SetUp();
    kernel.GetConfigSystem()->AddPropertyPointer("Kelm.iFrameCount", &frame, Core::CProperty::eNone);
    kernel.RegisterDirectory(RESOURCE_FIXTURE_DIR);
    manager = new Kelm::CResourceManager;
    manager->Release();
    manager->Init();
  }
  void TearDown() override {
    manager->Shutdown();
    manager = nullptr;
    GrobTest::TearDown();
  }

  Long frame = 0;
  AutoPtr<Kelm::CResourceManager> manager;
};

}  // namespace

TEST_F(ResourceObjectTest, ATextOfAResourceKindIsLoadedByThatSystem) {
  AutoPtr<IGrob> grob = MakeGrob();
  ULong texture = grob->AddProperty("soShader0.bitmap", "", "Dat/GUI/Textures/Button.tga", 256, kFixtureTextures,
                                    ePropertyModeDefault);
  ICommon* object = grob->GetConnectedObject(texture);
  ASSERT_NE(object, nullptr);
  EXPECT_NE(object->GetInterface(Kelm::IResource::iid), nullptr);

  // A name the system can't load, or a kind that is no system, is an error that changes nothing.
  std::string label = "CBaseGrob #" + std::to_string(grob->GetInstanceID());
  EXPECT_EQ(ErrorOf([&] { grob->SetProperty(texture, "Dat/missing.tga"); }),
            "Can't create the object \"Dat/missing.tga\" (kind 7700) of property \"soShader0.bitmap\" in grob " + label);
  EXPECT_EQ(grob->GetConnectedObject(texture), object);
  EXPECT_EQ(ErrorOf([&] { grob->AddProperty("soFont", "", "Tahoma", 256, kNoSystem, ePropertyModeDefault); }),
            "Can't create the object \"Tahoma\" (kind 7702) of property \"soFont\" in grob " + label);
}
