// The render objects: the look a render object keeps (its material rule and the per-look cache),
// the quad both render objects write, and grob files that name what does not exist.
#include <cmath>
#include <functional>
#include <limits>

#include <gmock/gmock.h>

#include "GUIQuadGrobs.h"
#include "Voxadel/IGrobConnectable.h"
#include "Voxadel/MaterialLooks.h"
#include "render/GUILooks.h"
#include "render/GUIOldRenderObject.h"
#include "support/ErrorText.h"

using namespace WexelTesting;
using ::testing::HasSubstr;

namespace {

constexpr const char* kSolid = "Dat/Shaders/GUISolid.fx";
constexpr const char* kTexture = "Dat/Shaders/GUITexture.fx";
constexpr const char* kTextureAlpha = "Dat/Shaders/GUITexture_Alpha.fx";

// The running resource manager, counting the materials loaded through it.
class CCountingResources : public CObject<CBaseObject, Kelm::IResourceManager> {
public:
  explicit CCountingResources(Kelm::IResourceManager* real) : m_real(real) {}
  const char* GetName() override { return "CountingResources"; }
  void CompactDataBase() override { m_real->CompactDataBase(); }
  void ClearDataBase() override { m_real->ClearDataBase(); }
  void LoadResource(AutoPtr<Kelm::IResource>& out, const char* name, ULong system) override {
    // The error texts in the last test give kind 702 for an effect file and 701 for a texture, so
    // texture loads pass through uncounted.
    if (system == 702) ++materialLoads;
    m_real->LoadResource(out, name, system);
  }
  Kelm::IResourceSystem* GetResourceSystem(ULong system) override { return m_real->GetResourceSystem(system); }

  int materialLoads = 0;

private:
  // Not owned. The fixture builds this object around its own resources and publishes those again
  // before the base teardown.
  Kelm::IResourceManager* m_real;
};

// An effect and its one parameter: a packed colour, or a texture.
struct Look {
  const char* effect;
  ULong colour;
  // Null means the colour tells the look; otherwise Shared() sets the texture and ignores the
  // colour.
  const char* texture;
};

// A grob whose notifier cannot be found.
class CGrobWithoutNotifier : public Voxadel::CBaseGrob {
public:
  ICommon* GetInterface(Long id) override {
    // Every other interface still comes from the base class, so the grob is an ordinary one until
    // somebody asks for its notifier.
    return id == Core::INotifier::iid ? nullptr : CBaseGrob::GetInterface(id);
  }
};

}  // namespace

// Puts the counting manager in front of the real one in the published configuration, so that loads
// made through the published manager are counted. The fixture's own loads go to `resources`
// directly and leave the count alone.
class RenderObjectTest : public GUIRenderTest {
protected:
  void SetUp() override {
    GUIRenderTest::SetUp();
    // Needs the base SetUp first, since that is where `resources` has to come from.
    counting = Make<CCountingResources>(resources.Get());
    // The cast picks the IResourceManager side of the object, so the ICommon pointer that gets
    // stored belongs to that interface.
    Published() = static_cast<Kelm::IResourceManager*>(counting.Get());
    // One pixel is enough: these tests compare material objects and parameters and look at no
    // drawn picture.
    WriteTexture("Dat/Red.tga", 1, 1, {0, 0, 0xFF, 0xFF});
    WriteTexture("Dat/Blue.tga", 1, 1, {0xFF, 0, 0, 0xFF});
  }
  void TearDown() override {
    // Runs before the base teardown, so that whatever still asks for the published manager there
    // reaches the real one. Without resources there is nothing to put back.
    if (resources != nullptr) Published() = static_cast<Kelm::IResourceManager*>(resources.Get());
    GUIRenderTest::TearDown();
  }
  // A reference to the stored value, not a copy: assigning to it replaces the published manager in
  // place.
  ICommon*& Published() { return Config().GetProperty("Kelm.resourceManager").GetValue<ICommon*>(); }

  // The cache's instance of the look, asked for as any user asks.
  AutoPtr<Render::IMaterialResource> Shared(const Look& look) {
    // Builds a material of its own, sets the one parameter that tells the look, and only then
    // hands it to ShareMaterialLook. What comes back is the instance the cache keeps for that
    // look, so comparing pointers with it shows whether a render object uses the cache.
    AutoPtr<Render::IMaterialResource> material = Wexel::LoadGUIMaterial(*resources, look.effect);
    if (look.texture != nullptr) {
      material->GetParameters()->SetParameterText("bitmap", look.texture);
    } else {
      material->GetParameters()->SetParameterValue("uiColor", look.colour);
    }
    return Voxadel::ShareMaterialLook(material);
  }
  // The material a grob draws with: its render object's, or its quad representation's.
  static Render::IMaterialResource* MaterialOf(Voxadel::IGrob* grob) {
    // The pointer returned is borrowed. A test that needs the material after its grob has moved to
    // another look must hold it in an AutoPtr.
    Wexel::IGUIRenderObject* object = RenderObjectOf(grob);
    return object != nullptr ? object->GetMaterial() : ShaderOf(grob);
  }

  AutoPtr<CCountingResources> counting;
};

TEST(GUIColour, ChannelsArePackedAsARGBTruncatedAndKeptInRange) {
  struct Case {
    Math::CPoint4f colour;
    ULong packed;
  };
  // Not a number needs a row of its own: every ordering comparison with it is false, so it can
  // slip through a clamp made of comparisons, and converting it to an integer is undefined.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The colours are written red, green, blue, alpha, while the packed value starts with alpha. In
  // the second row 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153, which is 33 66 99 in hex. In
  // the last, alpha 0.999 gives 254.745, cut to 254 or FE.
  const Case cases[] = {
      {{1, 0.5f, 0, 1}, 0xFFFF7F00},       // A 255, R 255, G 127 (127.5 truncated), B 0
      {{0.2f, 0.4f, 0.6f, 1}, 0xFF336699},
      {{0, 0, 0, 0}, 0x00000000},
      {{2, -1, nan, 0.999f}, 0xFEFF0000},  // out of range: the nearer end; not a number: 0
  };
  for (const Case& c : cases) EXPECT_EQ(Wexel::PackColour(c.colour), c.packed) << std::hex << c.packed;
}

// Solid: the colour decides the look. Not solid with a texture: the texture and the transparency.
// Only a write that takes part in the look loads a material again.
TEST_F(RenderObjectTest, TheLookFollowsTheWritesThatTakePartInIt) {
  using Write = std::function<void(Voxadel::IGrob*)>;
  // These three helpers return a write to be run later, once the row's grob is loaded. They
  // capture by value because their parameters are gone by then.
  auto flag = [](const char* name, bool value) -> Write {
    return [=](Voxadel::IGrob* grob) { grob->SetProperty((std::string("soRepresentation.") + name).c_str(), value); };
  };
  auto colour = [](Math::CPoint4f value) -> Write {
    return [=](Voxadel::IGrob* grob) { grob->SetProperty("soRepresentation.p4Color", value); };
  };
  auto texture = [](const char* file) -> Write {
    return [=](Voxadel::IGrob* grob) { grob->SetProperty("soRepresentation.soTexture", file); };
  };
  struct Case {
    const char* what;
    std::string file;  // the render object's properties in the grob file
    Write write;
    Look look;
    // Whether the write costs one material load. This is apart from whether the look changes:
    // turning solid off without a texture loads again and still ends at the black look.
    bool loads;
  };
  const std::string notSolid = R"(<P n="bSolid" t="b" v="false"/>)";
  // Colour 0 is what a render object shows when its file gives no colour. In `red` the 0 is a
  // filler, since a look with a texture does not use it.
  const Look black{kSolid, 0, nullptr}, red{kTexture, 0, "Dat/Red.tga"};
  // The last row also shows that the colour is kept while the texture decides the look: it comes
  // from the file, has no effect at first, and appears as 0xFF336699 once the object turns solid.
  const Case cases[] = {
      {"solid, colour", "", colour({1, 0.5f, 0, 1}), {kSolid, 0xFFFF7F00, nullptr}, true},
      {"solid, transparency", "", flag("bTransparency", true), black, false},
      {"solid, texture", "", texture("Dat/Red.tga"), black, false},
      {"solid turned off without a texture", "", flag("bSolid", false), black, true},
      {"not solid without a texture, colour", notSolid, colour({0.2f, 0.4f, 0.6f, 1}), {kSolid, 0xFF336699, nullptr}, true},
      {"textured, colour", Textured("Dat/Red.tga", false), colour({1, 1, 1, 1}), red, false},
      {"textured, transparency", Textured("Dat/Red.tga", false), flag("bTransparency", true),
       {kTextureAlpha, 0, "Dat/Red.tga"}, true},
      {"textured, texture", Textured("Dat/Red.tga", false), texture("Dat/Blue.tga"), {kTexture, 0, "Dat/Blue.tga"}, true},
      {"textured turned solid", Textured("Dat/Red.tga", true) + Colour(0.2f, 0.4f, 0.6f, 1), flag("bSolid", true),
       {kSolid, 0xFF336699, nullptr}, true},
  };
  for (const Case& c : cases) {
    AutoPtr<Voxadel::IGrob> grob = LoadGrob("Quad", RepresentationGrob({0, 0, 10, 10}, c.file));
    ASSERT_NE(grob, nullptr) << c.what;
    // Taken after the grob is loaded, so that the loads of its file do not count towards the
    // write.
    const int loads = counting->materialLoads;
    c.write(grob);
    // Exactly one load is allowed, so a write that builds the material twice fails as well.
    EXPECT_EQ(counting->materialLoads - loads, c.loads ? 1 : 0) << c.what;
    // Compares addresses: an equal material outside the cache would not do.
    EXPECT_EQ(RenderObjectOf(grob)->GetMaterial(), Shared(c.look).Get()) << c.what;
  }
}

TEST_F(RenderObjectTest, UsersOfOneLookHoldOneMaterialObjectAndOtherLooksAnother) {
  // This colour packs to 0xFF336699, the very value the quad representation below gets as text, so
  // both ways of describing it must meet in one cache entry.
  const std::string blueish = RepresentationGrob({0, 0, 10, 10}, Colour(0.2f, 0.4f, 0.6f, 1));
  const std::string redTexture = RepresentationGrob({0, 0, 10, 10}, Textured("Dat/Red.tga", false));
  struct Case {
    const char* what;
    std::string first, second;
    bool same;
  };
  const Case cases[] = {
      {"two render objects of one colour", blueish, blueish, true},
      {"a render object and a quad representation of one colour", blueish,
       ControlFormsGrob({0, 0, 10, 10}, SolidShader("0xFF336699")), true},
      {"a render object and a quad representation of one texture", redTexture,
       ControlFormsGrob({0, 0, 10, 10}, TextureShader(kTexture, "Dat/Red.tga")), true},
      {"another colour", blueish, RepresentationGrob({0, 0, 10, 10}, Colour(1, 0, 0, 1)), false},
      {"another texture", redTexture, RepresentationGrob({0, 0, 10, 10}, Textured("Dat/Blue.tga", false)), false},
      {"the texture with transparency", redTexture, RepresentationGrob({0, 0, 10, 10}, Textured("Dat/Red.tga", true)),
       false},
  };
  for (const Case& c : cases) {
    // Both grobs stay alive until the comparison, so a material freed early cannot lend its
    // address to the other one and pass as the same.
    AutoPtr<Voxadel::IGrob> first = LoadGrob("First", c.first);
    AutoPtr<Voxadel::IGrob> second = LoadGrob("Second", c.second);
    // Without these two checks a pair of grobs without materials would compare equal and pass the
    // rows that expect one object.
    ASSERT_NE(MaterialOf(first), nullptr) << c.what;
    ASSERT_NE(MaterialOf(second), nullptr) << c.what;
    EXPECT_EQ(MaterialOf(first) == MaterialOf(second), c.same) << c.what;
  }
}

TEST_F(RenderObjectTest, ARenderObjectChangingItsColourLeavesTheOtherUsersInstanceAlone) {
  AutoPtr<Voxadel::IGrob> changing = LoadGrob("Changing", RepresentationGrob({0, 0, 10, 10}, Colour(0.2f, 0.4f, 0.6f, 1)));
  AutoPtr<Voxadel::IGrob> other = LoadGrob("Other", RepresentationGrob({0, 0, 10, 10}, Colour(0.2f, 0.4f, 0.6f, 1)));
  AutoPtr<Voxadel::IGrob> control = LoadGrob("Control", ControlFormsGrob({0, 0, 10, 10}, SolidShader("0xFF336699")));
  // Held here, so the old material outlives the change of colour and its address and parameter can
  // still be checked afterwards.
  AutoPtr<Render::IMaterialResource> shared = MaterialOf(changing);
  ASSERT_EQ(MaterialOf(other), shared.Get());
  ASSERT_EQ(MaterialOf(control), shared.Get());

  // The render object has to move to another instance. Writing the new colour into the shared one
  // would recolour the other two users, which the last check would show as 0xFFFF0000 in place of
  // 0xFF336699.
  changing->SetProperty("soRepresentation.p4Color", Math::CPoint4f{1, 0, 0, 1});
  EXPECT_NE(MaterialOf(changing), shared.Get());
  EXPECT_EQ(MaterialOf(changing)->GetParameters()->GetParameterValue("uiColor"), 0xFFFF0000u);
  EXPECT_EQ(MaterialOf(other), shared.Get());
  EXPECT_EQ(MaterialOf(control), shared.Get());
  EXPECT_EQ(shared->GetParameters()->GetParameterValue("uiColor"), 0xFF336699u);
}

TEST_F(RenderObjectTest, ATextureThatDoesNotLoadIsAnErrorAndTheMaterialStays) {
  Write("Dat/Garbage.tga", "not an image at all");
  AutoPtr<Voxadel::IGrob> grob = LoadGrob("Quad", RepresentationGrob({0, 0, 10, 10}, Textured("Dat/Red.tga", false)));
  Render::IMaterialResource* before = RenderObjectOf(grob)->GetMaterial();
  ASSERT_NE(before, nullptr);
  // One file is absent, the other exists but holds no image. The second round starts from the
  // state the first must have left untouched.
  for (const char* file : {"Dat/Missing.tga", "Dat/Garbage.tga"}) {
    const std::string error = ErrorOf([&] { grob->SetProperty("soRepresentation.soTexture", file); });
    EXPECT_THAT(error, HasSubstr(file));
    EXPECT_EQ(RenderObjectOf(grob)->GetMaterial(), before) << file;
    // The property must read as before too, so that the value reported and the material drawn with
    // still agree after a refused write.
    EXPECT_EQ(Value<std::string>(grob, "soRepresentation.soTexture"), "Dat/Red.tga") << file;
  }
}

TEST_F(RenderObjectTest, AGrobWithoutTheSetPropSlotIsRefusedNamingIt) {
  AutoPtr<Voxadel::IGrob> grob = Make<CGrobWithoutNotifier>();
  grob->SetInstanceName("Lonely");
  // Created by class name and connected by hand, so the refusal comes straight from ConnectToGrob
  // and not from the loading of a grob file.
  AutoPtr<Voxadel::IGrobConnectable> object = kernel.CreateObject("Wexel::CGUIRenderObject");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(ErrorOf([&] { object->ConnectToGrob(grob); }),
            "GUIRenderObject can't get the SetProp slot in grob \"Lonely\" #" + std::to_string(grob->GetInstanceID()) +
                ".");
  // The refusal must leave the object unconnected, not half joined to the grob.
  EXPECT_EQ(object->GetConnectedGrob(), nullptr);
}

// Both render objects: the grob's place from its parent's contents origin, scaled by the window
// manager, half a pixel up and to the left, and two triangles numbered from the first vertex.
TEST_F(RenderObjectTest, BothRenderObjectsWriteTheGrobsQuadFromItsParentsOrigin) {
  JoinWorld();
  // Two different scales, so that mixing up the axes shows in the numbers.
  windowManager->horizontalScale = 0.5f;
  windowManager->verticalScale = 2.0f;
  AutoPtr<CFixturePanel> panel = Make<CFixturePanel>();
  panel->origin = {100, 40, 0};
  AutoPtr<Voxadel::IGrobContainer> plain = kernel.CreateObject("Voxadel::CBaseGrobContainerVector");
  AutoPtr<Voxadel::IGrob> represented = LoadGrob("Represented", RepresentationGrob({10, 20, 200, 30}, ""));
  AutoPtr<Voxadel::IGrob> control = LoadGrob("Control", ControlFormsGrob({10, 20, 200, 30}, SolidShader("0xFF000000")));
  AutoPtr<Wexel::CGUIOldRenderObject> old = Make<Wexel::CGUIOldRenderObject>();
  // The old render object is told its grob and handles here, whereas the other one got its grob
  // when the file was loaded.
  old->SetGrob(control, Wexel::GetHandles(control));
  struct Case {
    const char* what;
    Voxadel::IGrobContainer* parent;
    float left, top;  // where the quad starts on the screen
  };
  // In the first row left is (10 + 100) * 0.5 = 55 and top is (20 + 40) * 2 = 120. The other two
  // rows have no contents origin to add, which leaves 5 and 40.
  const Case cases[] = {
      {"a GUI container", panel, (10 + 100) * 0.5f, (20 + 40) * 2.0f},
      {"a container of another kind", plain, 10 * 0.5f, 20 * 2.0f},
      {"no parent", nullptr, 10 * 0.5f, 20 * 2.0f},
  };
  for (const Case& c : cases) {
    for (Voxadel::IGrob* grob : {represented.Get(), control.Get()}) {
      if (c.parent != nullptr) c.parent->AddSubGrob(grob);
      else if (grob->GetParent() != nullptr) grob->GetParent()->RemoveSubGrob(grob);
    }
    // The cast gives both entries one type, which a braced list in a range loop needs.
    for (Wexel::IGUIRenderObject* object : {RenderObjectOf(represented), static_cast<Wexel::IGUIRenderObject*>(old)}) {
      Wexel::GUIVertex vertices[4] = {};
      Wexel::GUIIndex indices[6] = {};
      Wexel::GUIVertex* vertex = vertices;
      Wexel::GUIIndex* index = indices;
      // FillBuffers takes both pointers by reference and moves them past what it wrote, so the
      // arrays are read through their own names below. Its result is the number for the next
      // quad's first vertex: 8 + 4 = 12.
      EXPECT_EQ(object->FillBuffers(vertex, index, 8), 12u) << c.what;
      EXPECT_EQ(vertex, vertices + 4);
      EXPECT_EQ(index, indices + 6);
      // The size is scaled but not shifted: 200 * 0.5 = 100 and 30 * 2 = 60. The first row
      // therefore runs from 54.5, 119.5 to 154.5, 179.5. All of these are halves, which a float
      // holds exactly, so the comparison needs no tolerance.
      const float l = c.left - 0.5f, t = c.top - 0.5f, r = l + 100, b = t + 60;
      const float expected[4][6] = {{l, t, 1, 1, 0, 0}, {r, t, 1, 1, 1, 0}, {r, b, 1, 1, 1, 1}, {l, b, 1, 1, 0, 1}};
      for (int v = 0; v < 4; ++v) {
        const Wexel::GUIVertex& got = vertices[v];
        EXPECT_THAT((std::vector<float>{got.x, got.y, got.z, got.rhw, got.u, got.v}),
                    ::testing::ElementsAreArray(expected[v]))
            << c.what << ", vertex " << v;
      }
      // Counted from 8, the triangles are left top, right bottom, right top and left top, left
      // bottom, right bottom. Both turn the same way.
      EXPECT_THAT(indices, ::testing::ElementsAre(8, 10, 9, 8, 11, 10)) << c.what;
    }
  }
  // The last row already leaves both grobs without a parent, so this acts only if the rows are put
  // in another order.
  for (Voxadel::IGrob* grob : {represented.Get(), control.Get()}) {
    if (grob->GetParent() != nullptr) grob->GetParent()->RemoveSubGrob(grob);
  }
}

TEST_F(RenderObjectTest, AGrobFileMayGiveThePlaceAfterTheRepresentation) {
  // The representation is named before the size and the position, so a render object that fixed
  // its quad when it was created would miss them.
  AutoPtr<Voxadel::IGrob> grob = LoadGrob("Late", R"(<Grob name="Late">
  <Object n="soRepresentation" class="Wexel::CGUIRenderObject"/>
  <P n="fWidth" t="f" v="200"/>
  <P n="fHeight" t="f" v="30"/>
)" + GUIGrobProperties({10, 20, 0, 0}) + "</Grob>");
  Wexel::GUIVertex vertices[4] = {};
  Wexel::GUIIndex indices[6] = {};
  Wexel::GUIVertex* vertex = vertices;
  Wexel::GUIIndex* index = indices;
  RenderObjectOf(grob)->FillBuffers(vertex, index, 0);
  // Nothing is scaled here: 10 - 0.5 = 9.5 on the left and 10 + 200 - 0.5 = 209.5 on the right,
  // likewise 19.5 and 49.5 down the screen.
  EXPECT_EQ(vertices[0].x, 9.5f);
  EXPECT_EQ(vertices[0].y, 19.5f);
  EXPECT_EQ(vertices[2].x, 209.5f);
  EXPECT_EQ(vertices[2].y, 49.5f);
}

// The scene-object library refuses them: its error names the file and line, what is missing and
// the grob, and the load leaves nothing behind.
TEST_F(RenderObjectTest, AGrobFileNamingWhatDoesNotExistFailsToLoad) {
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {ControlFormsGrob({0, 0, 10, 10}, TextureShader("Dat/Shaders/Missing.fx", "Dat/Red.tga")),
       "Dat/Bad.Grob.qxx:11: Can't create the object \"Dat/Shaders/Missing.fx\" (kind 702)"},
      {RepresentationGrob({0, 0, 10, 10}, Textured("Dat/Missing.tga", false)),
       "Dat/Bad.Grob.qxx:10: Can't create the object \"Dat/Missing.tga\" (kind 701)"},
      {ControlFormsGrob({0, 0, 10, 10}, TextureShader(kTexture, "Dat/Missing.tga")),
       "Dat/Bad.Grob.qxx:11: Can't create the object \"Dat/Missing.tga\" (kind 701)"},
      {"<Grob name=\"Quad\">\n" + GUIGrobProperties({0, 0, 10, 10}) +
           "  <Object n=\"soRepresentation\" class=\"Wexel::CNoSuchRenderObject\"/>\n</Grob>",
       "Dat/Bad.Grob.qxx:8: Can't create the object \"Wexel::CNoSuchRenderObject\""},
  };
  const ULong before = RootCount();
  for (const Case& c : cases) {
    // Each row overwrites the same file, so a failed load must not keep an earlier text under that
    // name.
    Write("Dat/Bad.Grob.qxx", c.text);
    const std::string error = ErrorOf([&] { Load("Dat/Bad.Grob.qxx"); });
    EXPECT_THAT(error, HasSubstr(c.error));
    EXPECT_THAT(error, HasSubstr(" in grob "));
    // Compared with the count from before the first row, so a grob left over by one failed load
    // also fails the rows after it.
    EXPECT_EQ(RootCount(), before) << c.error;
  }
}
