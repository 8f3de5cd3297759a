// Meshes and sprites with the real render system's resources: materials loaded by effect file.
#include <gtest/gtest.h>

#include "GrobResourceTestSupport.h"
#include "Voxadel/MaterialLoading.h"

using namespace Varnoth;

class MeshMaterialTest : public GrobResourceTest {};

TEST_F(MeshMaterialTest, AMaterialLoadsByItsEffectFileAndAFileThatDoesNotIsAnErrorNamingIt) {
  EXPECT_NE(ErrorOf([] { Voxadel::LoadMaterial("Dat/Shaders/GUISolid.fx"); }).find("\"Dat/Shaders/GUISolid.fx\""),
            std::string::npos);  // no resource manager runs yet

  StartResources();
  AutoPtr<Render::IMaterialResource> first = Voxadel::LoadMaterial("Dat/Shaders/GUISolid.fx");
  AutoPtr<Render::IMaterialResource> second = Voxadel::LoadMaterial("Dat/shaders/guisolid.fx");
  ASSERT_NE(first.Get(), nullptr);
  ASSERT_NE(second.Get(), nullptr);
  EXPECT_NE(first.Get(), second.Get());  // each load an instance of its own
  first->GetParameters()->SetParameterValue("uiColor", 0xFF336699u);
  EXPECT_EQ(second->GetParameters()->GetParameterValue("uiColor"), 0xFFFFFFFFu);

  const std::string missing = ErrorOf([] { Voxadel::LoadMaterial("Dat/Shaders/Missing.fx"); });
  EXPECT_NE(missing.find("\"Dat/Shaders/Missing.fx\""), std::string::npos) << missing;
}
