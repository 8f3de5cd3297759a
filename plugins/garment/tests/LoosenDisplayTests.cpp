// The loosen data shown as its preview mesh over a small torso: which strips it shows, the
// vertices their corners share, each triangle's colour as the selection asks, the geometry built
// once while the colours follow the selection, the box hull round it, and a template made for
// another mold.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "LoosenDataFixture.h"
#include "Voxadel/SimpleMesh.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using ::testing::IsEmpty;
using u16 = std::uint16_t;

// The preview's colours as the built mesh packs them (alpha, red, green, blue bytes).
constexpr ULong kRed = 0xF2F20003u;   // 0.95, 0, 0.01, 0.95
constexpr ULong kBlue = 0xF20300F2u;  // 0.01, 0, 0.95, 0.95

class LoosenDisplayTest : public LoosenDataTest {
protected:
  void SetUp() override {
    LoosenDataTest::SetUp();
    ASSERT_TRUE(Load(Write(SmallTorso())));
  }

  // The mold's loose shape with the sections given left without data.
  AutoPtr<Mirevo::ILoosenMoldData> Captured(const std::vector<u16>& withoutData) {
    AutoPtr<Mirevo::ILoosenMoldData> made = NewData();
    made->SetMold(mold.Get());
    made->CaptureFromMold();
    for (u16 s : withoutData) made->SetHasData(s, false);
    return made;
  }
  static void Select(Mirevo::ILoosenMoldData& of, const std::vector<u16>& sections) {
    of.ClearSelectedSections();
    for (u16 s : sections) of.SetSectionSelected(s, true);
    of.BuildDisplay();
  }
  std::set<u16> StripsOf(const std::vector<u16>& sections) {
    std::set<u16> strips;
    for (u16 s : sections) {
      for (ULong k = 0; k < mold->GetNumSectionStrips(s); ++k) strips.insert(mold->GetSectionStrip(s, k));
    }
    return strips;
  }

  // What the mesh must hold: the shown strips' triangles in strip order, each corner at its stored
  // point, one vertex per corner code, each triangle in its strip's colour.
  void ExpectMesh(Mirevo::ILoosenMoldData& of, const std::set<u16>& shown, const std::set<u16>& red) {
    Voxadel::IMeshBuffer* mesh = Concrete(of).DisplayMesh();
    ASSERT_NE(mesh, nullptr);
    auto* holder = static_cast<Voxadel::IMeshHolder*>(mesh->GetBuiltObject()->GetInterface(Voxadel::IMeshHolder::iid));
    const Voxadel::CSimpleMesh& built = *holder->GetMesh();
    std::set<std::uint32_t> codes;
    ULong face = 0;
    for (u16 s : shown) {
      Mirevo::IStrip& strip = *mold->GetStrip(s);
      for (u16 t = 0; t < strip.GetNumTriangles(); ++t, ++face) {
        SCOPED_TRACE("strip " + std::to_string(s) + " triangle " + std::to_string(t));
        ASSERT_LT(face, mesh->GetNumFaces());
        const Mirevo::StripTriangle triangle = strip.GetTriangle(t);
        const std::uint32_t corners[3] = {triangle.code0, triangle.code1, triangle.code2};
        for (int k = 0; k < 3; ++k) {
          codes.insert(corners[k]);
          const CPoint3f stored = (*of.GetSectionPoints(Mirevo::CodeSection(corners[k])))[Mirevo::CodePoint(corners[k])];
          EXPECT_EQ(mesh->GetVertex(mesh->GetFace(face).v[k]), stored);
          const std::uint16_t drawn = built.GetIndex(3 * face + k);
          EXPECT_EQ(built.GetVertex(drawn), stored);
          EXPECT_EQ(built.GetColor(0, drawn), red.count(s) != 0 ? kRed : kBlue);
        }
      }
    }
    EXPECT_EQ(mesh->GetNumFaces(), face) << "no other triangle";
    EXPECT_EQ(mesh->GetNumVertices(), codes.size()) << "corners of one code share their vertex";
  }
};

// Strips: 0 (sections 0-1), 1 (1-2), 2 (2-3) of the torso, 3 (4-5) the left arm, 4 (6-7) the right.
TEST_F(LoosenDisplayTest, ShownStripsAndTheirColoursFollowTheDataAndTheSelection) {
  struct Step {
    const char* name;
    std::vector<u16> selected;
    std::set<u16> red;
  };
  struct Case {
    std::vector<u16> withoutData;
    std::set<u16> shown;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {{}, {0, 1, 2, 3, 4},
       {{"nothing selected: every strip plain", {}, {}},
        {"section 2: its strips red, their shared corners coloured twice", {2}, {1, 2}},
        {"an arm section and the torso's bottom", {0, 7}, {0, 4}},
        {"the selection cleared", {}, {}}}},
      {{4}, {0, 1, 2, 4},
       {{"a section without data hides its strip", {}, {}},
        {"selecting a section without data changes no colour", {4}, {}},
        {"a strip touching a section without data stays hidden when its other section is chosen", {5, 6}, {4}}}},
      {{0, 1, 2, 3, 4, 5, 6, 7}, {}, {{"no data: nothing shown", {3}, {}}}},
  };
  for (const Case& c : cases) {
    AutoPtr<Mirevo::ILoosenMoldData> shown = Captured(c.withoutData);
    shown->BuildDisplay();
    Voxadel::IMeshBuffer* mesh = Concrete(*shown).DisplayMesh();
    const ULong vertices = mesh->GetNumVertices();
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.name);
      Select(*shown, step.selected);
      ExpectMesh(*shown, c.shown, step.red);
      EXPECT_EQ(Concrete(*shown).DisplayMesh(), mesh) << "built once";
      EXPECT_EQ(mesh->GetNumVertices(), vertices);
    }
  }
  EXPECT_THAT(MoldErrors(), IsEmpty()) << "the preview's material loads";
}

// One sub-object, the preview mesh, once there is one; the box hull only for the box kind.
TEST_F(LoosenDisplayTest, ThePreviewIsTheOneSubObjectAndTheBoxHullBoundsIt) {
  AutoPtr<Mirevo::ILoosenMoldData> shown = Captured({6, 7});
  auto* client = static_cast<Render::IRenderSystemClient*>(shown->GetInterface(Render::IRenderSystemClient::iid));
  auto* controller = static_cast<Voxadel::IPhysicController*>(shown->GetInterface(Voxadel::IPhysicController::iid));
  ASSERT_NE(client, nullptr);
  ASSERT_NE(controller, nullptr);
  Render::IRenderSystemClient* sub = client;
  Math::CTransformf transform = Math::CTransformf::Identity();
  EXPECT_EQ(client->GetNumSubObjects(nullptr), 1u);
  client->GetSubObject(0, sub, transform);
  EXPECT_EQ(sub, nullptr) << "nothing before the first BuildDisplay";
  EXPECT_EQ(controller->GetHullObject(Voxadel::IBoxHull::iid).Get(), nullptr);

  shown->BuildDisplay();
  client->GetSubObject(0, sub, transform);
  Voxadel::IMeshBuffer* mesh = Concrete(*shown).DisplayMesh();
  EXPECT_EQ(sub, mesh->GetInterface(Render::IRenderSystemClient::iid));
  EXPECT_EQ(transform, Math::CTransformf::Identity());
  for (Long kind : {Long{0}, Voxadel::IHull::iid, Long{300110}}) EXPECT_EQ(controller->GetHullObject(kind).Get(), nullptr) << kind;

  AutoPtr<Voxadel::IHull> hull = controller->GetHullObject(Voxadel::IBoxHull::iid);
  ASSERT_NE(hull.Get(), nullptr);
  EXPECT_EQ(hull->GetHullKind(), Voxadel::IBoxHull::iid);
  CPoint3f low{}, high{};
  AutoPtr<Voxadel::IBoxHull>(hull)->GetBox(low, high);
  Math::CAABBox expected;
  expected.SetEmpty();
  for (u16 s = 0; s < 6; ++s) {
    for (const CPoint3f& p : *shown->GetSectionPoints(s)) expected.Merge(p);
  }
  EXPECT_EQ(low, expected.min);
  EXPECT_EQ(high, expected.max) << "the right arm, without data, is not shown";
}

// Fewer sections than the mold, or fewer points in a section: strips reaching past the stored
// points are not shown, and nothing is read outside the lists.
TEST_F(LoosenDisplayTest, ATemplateOfAnotherMoldShowsOnlyTheStripsItHasEveryPointOf) {
  AutoPtr<Mirevo::ILoosenMoldData> full = Captured({});
  AutoPtr<Mirevo::ILoosenMoldData> shorter = NewData();
  shorter->SetNumSections(3);
  shorter->SetSectionPoints(0, *full->GetSectionPoints(0));
  shorter->SetSectionPoints(1, *full->GetSectionPoints(1));
  shorter->SetSectionPoints(2, {full->GetSectionPoints(2)->front()});
  shorter->SetMold(mold.Get());
  Select(*shorter, {1, 2, 7});
  ExpectMesh(*shorter, {0}, {0});
}

}  // namespace
