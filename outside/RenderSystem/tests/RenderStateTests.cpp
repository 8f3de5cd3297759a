// The transforms and the viewport the render system keeps, the clear bounded by the viewport, and
// the hooks around the sub-objects of a client that frames them; checked on a 64 x 48 frame read
// back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorHandler.h"
#include "Render/IFramedRenderClient.h"
#include "RenderTestSupport.h"

using namespace RenderTesting;

namespace {

const Math::CPoint4f kRed{1, 0, 0, 1};
const Math::CPoint4f kGreen{0, 1, 0, 1};

struct Viewport {
  ULong x = 0, y = 0, width = 0, height = 0;
  float minZ = 0, maxZ = 0;
  bool operator==(const Viewport&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Viewport& v) {
  return out << v.x << ", " << v.y << ", " << v.width << " x " << v.height << ", " << v.minZ << " to " << v.maxZ;
}

// A client that writes what the render system asks of it into a journal: its primitives (once per
// pass) and, when it frames its sub-objects, the two hooks.
class CJournalClient : public CObject<CBaseObject, Render::IFramedRenderClient> {
public:
  // The journal is kept by reference and shared by several clients, which is what puts their
  // entries in one order. It must outlive them.
  CJournalClient(std::string name, std::vector<std::string>& journal, bool framed)
      : m_name(std::move(name)), m_journal(journal), m_framed(framed) {}
  const char* GetName() override { return "JournalClient"; }
  ICommon* GetInterface(Long id) override {
    // The class always implements the framing interface, so an unframed client has to deny it here
    // to pass for an ordinary one.
    if (id == Render::IFramedRenderClient::iid && !m_framed) return nullptr;
    return CObject::GetInterface(id);
  }

  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override { return static_cast<ULong>(subObjects.size()); }
  void GetSubObject(ULong index, IRenderSystemClient*& client, Math::CTransformf&) override { client = subObjects[index]; }
  void RenderPrimitives(Render::IRenderSystemRasterizer*) override {
    // The name goes in before the error is raised, so a failed draw still shows in the journal as
    // having been tried.
    m_journal.push_back(m_name);
    if (raises) Raise(Format("%s cannot be drawn", m_name.c_str()));
  }
  void BeginRender() override { m_journal.push_back(m_name + " begin"); }
  void EndRender() override { m_journal.push_back(m_name + " end"); }

  // Plain pointers: the test holds the references that keep the sub-objects alive.
  std::vector<IRenderSystemClient*> subObjects;
  bool raises = false;

private:
  std::string m_name;
  std::vector<std::string>& m_journal;
  bool m_framed;
};

class RenderStateTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    StartRenderSystem(64, 48);
  }
  Viewport GetViewport() {
    Viewport v;
    render->GetViewport(v.x, v.y, v.width, v.height, v.minZ, v.maxZ);
    return v;
  }
  void SetViewport(const Viewport& v) { render->SetViewport(v.x, v.y, v.width, v.height, v.minZ, v.maxZ); }
  AutoPtr<CJournalClient> Journal(const char* name, bool framed) {
    AutoPtr<CJournalClient> client(new CJournalClient(name, journal, framed));
    // The AutoPtr has taken its own reference, so the one from creation is given back; otherwise
    // the client would never be freed.
    client->Release();
    return client;
  }

  std::vector<std::string> journal;
};

// Values whose every element differs, so that a mixed-up element shows.
Math::CTransformf Counting(float from) {
  Math::CTransformf transform;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) transform.basis[row][column] = from + static_cast<float>(row * 3 + column);
  // Counting(1) holds 1 to 9 in the basis, row by row, and 10, 11, 12 as the translation.
  transform.translation = {from + 9, from + 10, from + 11};
  return transform;
}

// Numbers the elements row by row, so CountingMatrix(200) runs from 200 to 215. The starts 1, 100
// and 200 used below keep the three ranges apart, so a getter that answers with another setter's
// values fails too.
Math::CMatrix4f CountingMatrix(float from) {
  Math::CMatrix4f matrix;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) matrix[row][column] = from + static_cast<float>(row * 4 + column);
  return matrix;
}

}  // namespace

TEST_F(RenderStateTest, EachGetAnswersWhatItsSetGaveAndTheStartIsIdentityOverTheWholeFrame) {
  Math::CTransformf world, view;
  Math::CMatrix4f projection;
  // The start values are read before anything is set; afterwards all four settings are given
  // before the first is read back, so one that overwrote another would show.
  render->GetWorldTransform(world);
  render->GetViewTransform(view);
  render->GetProjection(projection);
  EXPECT_EQ(world, Math::CTransformf::Identity());
  EXPECT_EQ(view, Math::CTransformf::Identity());
  EXPECT_EQ(projection, Math::CMatrix4f::Identity());
  EXPECT_EQ(GetViewport(), (Viewport{0, 0, 64, 48, 0.0f, 1.0f}));

  render->SetWorldTransform(Counting(1));
  render->SetViewTransform(Counting(100));
  render->SetProjection(CountingMatrix(200));
  // Quarters are exact in binary floating point, so the depth range can be compared with plain
  // equality.
  SetViewport({3, 4, 5, 6, 0.25f, 0.75f});
  render->GetWorldTransform(world);
  render->GetViewTransform(view);
  render->GetProjection(projection);
  EXPECT_EQ(world, Counting(1));
  EXPECT_EQ(view, Counting(100));
  EXPECT_EQ(projection, CountingMatrix(200));
  EXPECT_EQ(GetViewport(), (Viewport{3, 4, 5, 6, 0.25f, 0.75f}));
}

TEST_F(RenderStateTest, AResizeSetsTheViewportToTheWholeNewFrame) {
  // A viewport unlike the whole frame is set first, so that the values after the resize cannot
  // simply be left over from the start.
  SetViewport({3, 4, 5, 6, 0.25f, 0.75f});
  Config().SetPropertyInt32("RenderSystem.iWidth", 80);
  // The new width is only written to the configuration; by the end of Present the frame has it.
  // The height is not touched and stays 48.
  render->Present();
  EXPECT_EQ(GetViewport(), (Viewport{0, 0, 80, 48, 0.0f, 1.0f}));
  ClearTo(kGreen);
  // The last pixel of the new frame lies beyond the old width of 64, so a clear still bound to the
  // old size would miss it.
  EXPECT_EQ(At(Frame(), 79, 47), (Rgb{0, 255, 0}));
}

// The viewport counts from the top left; a clear paints it and leaves every pixel around it.
TEST_F(RenderStateTest, AClearPaintsOnlyTheViewportsPixelsInsideTheFrame) {
  struct Case {
    Viewport viewport;
    int left, top, right, bottom;  // the painted pixels, inclusive; right < left when none
  };
  // Right and bottom are offset plus size minus one: 10 + 20 - 1 = 29 and 5 + 12 - 1 = 16. In the
  // third case offset plus size is 8000000000, which does not fit 32 bits, so a sum that wrapped
  // could land in range and paint something.
  const Case cases[] = {
      {{10, 5, 20, 12, 0, 1}, 10, 5, 29, 16},
      {{50, 40, 100, 100, 0, 1}, 50, 40, 63, 47},          // past the frame's edges: cut there
      {{4000000000u, 4000000000u, 4000000000u, 4000000000u, 0, 1}, 1, 1, 0, 0},  // wholly outside
      {{10, 5, 0, 12, 0, 1}, 1, 1, 0, 0},                  // empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewport);
    // The clear is bounded by the viewport, so it must be the whole frame again before the red
    // goes down; the case before has left its own.
    SetViewport({0, 0, 64, 48, 0, 1});
    ClearTo(kRed);
    SetViewport(c.viewport);
    ClearTo(kGreen);
    CFrameImage frame = Frame();
    int wrong = 0;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        // Wrong pixels are counted and checked once, so a bad clear gives one failure and not up
        // to 64 * 48 = 3072 of them.
        wrong += At(frame, x, y) != (inside ? Rgb{0, 255, 0} : Rgb{255, 0, 0});
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(RenderStateTest, APreTransformedQuadKeepsItsScreenPixelsWhateverTheViewport) {
  CopyGuiEffects();
  auto solid = LoadMaterial("Dat/Shaders/GUISolid.fx");
  // The blue comes from this parameter; the quad's own vertices are given colour 0 below.
  solid->GetParameters()->SetParameterValue("uiColor", 0xFF0000FF);
  // Neither viewport touches the quad's pixels. A quad that was moved into the viewport or cut by
  // it would therefore fail.
  for (Viewport viewport : {Viewport{0, 0, 8, 8, 0, 1}, Viewport{40, 30, 10, 10, 0.5f, 0.6f}}) {
    SCOPED_TRACE(testing::Message() << viewport);
    SetViewport({0, 0, 64, 48, 0, 1});
    ClearTo(kRed);
    SetViewport(viewport);
    AutoPtr<CQuadClient> client(new CQuadClient(*render, 20));
    client->Release();
    client->SetMaterial(solid);
    // Pixel centres lie on whole coordinates here. Edges on halves pass midway between centres, so
    // no pixel hangs on the rule for centres that lie exactly on an edge.
    client->AddColourQuad(19.5f, 9.5f, 29.5f, 19.5f, 0, 0.5f);  // pixels 20 to 29 by 10 to 19
    render->RenderClient(client, nullptr, 1);
    CFrameImage frame = Frame();
    // Two opposite corners of the quad are checked, then the pixels just outside them and one
    // pixel inside each of the two viewports.
    for (auto [x, y] : {std::pair{20, 10}, {29, 19}}) EXPECT_EQ(At(frame, x, y), (Rgb{0, 0, 255})) << x << "," << y;
    for (auto [x, y] : {std::pair{19, 10}, {30, 19}, {20, 9}, {29, 20}, {3, 3}, {45, 35}})
      EXPECT_EQ(At(frame, x, y), (Rgb{255, 0, 0})) << x << "," << y;
  }
}

TEST_F(RenderStateTest, AFramingClientsHooksRunAroundItsSubObjectsAlsoWhenOneRaises) {
  auto root = Journal("root", false);
  auto frame = Journal("frame", true);
  auto first = Journal("first", false);
  auto second = Journal("second", false);
  // The framing client sits one level down, under an unframed root, so its hooks are seen to run
  // around its own children and not around the whole draw.
  root->subObjects = {frame};
  frame->subObjects = {first, second};

  render->RenderClient(root, nullptr, 1);
  // A client draws its own primitives before its sub-objects, and the begin hook comes between the
  // two.
  EXPECT_EQ(journal, (std::vector<std::string>{"root", "frame", "frame begin", "first", "second", "frame end"}));

  journal.clear();
  first->raises = true;
  // The error must still reach the caller after the end hook has run. The second child is missing
  // from the journal because the raise stops the remaining siblings.
  EXPECT_EQ(ErrorOf([&] { render->RenderClient(root, nullptr, 1); }), "first cannot be drawn");
  EXPECT_EQ(journal, (std::vector<std::string>{"root", "frame", "frame begin", "first", "frame end"}));
}
