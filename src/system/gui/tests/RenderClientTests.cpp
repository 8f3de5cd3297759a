// The batch of GUI quads against a render system that records what it is asked: its buffers, the
// locks of each draw and the draws themselves. A run longer than the buffers is drawn a buffer's
// worth at a time, and a lock that fails leaves nothing locked.
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "Voxadel/MaterialLooks.h"
#include "WexelTestSupport.h"
#include "Wexel/GUIRenderSystemClient.h"
#include "Render/IRenderSystemRasterizer.h"
#include "render/GUILooks.h"
#include "render/GUIOldRenderObject.h"
#include "support/WithoutRenderState.h"

using namespace WexelTesting;
using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

namespace {

// Refuses a lock past its end or while locked, as the render system's buffers do, and when told to.
class CRecordingBuffer : public CObject<CBaseObject, Render::IRenderBuffer> {
public:
  // The journal is held by reference and shared with the render system that makes the buffer, so
  // locks, unlocks and draws land in one list in the order they happen.
  CRecordingBuffer(const char* name, ULong elements, ULong stride, Journal& journal)
      : m_name(name), m_elements(elements), m_memory(static_cast<std::size_t>(elements) * stride), m_journal(journal) {}
  const char* GetName() override { return "RecordingBuffer"; }

  void* Lock(ULong first, ULong count) override {
    // Checking first before subtracting it keeps the unsigned difference from wrapping. With 10000
    // elements a lock of 9996 from 0 is granted, one of 10002 refused; a count of 0 is granted
    // too.
    const bool granted = !refuse && !m_locked && first <= m_elements && count <= m_elements - first;
    m_journal.push_back("lock " + m_name + " " + std::to_string(first) + " " + std::to_string(count) +
                        (granted ? "" : " refused"));
    // A refused lock leaves the state as it was, so refusing a second lock does not release the
    // first.
    m_locked = m_locked || granted;
    return granted ? m_memory.data() : nullptr;
  }
  // Recorded even when nothing is locked, so a stray unlock shows up as an extra journal entry and
  // fails the comparison.
  void Unlock() override {
    m_journal.push_back("unlock " + m_name);
    m_locked = false;
  }

  bool refuse = false;

private:
  std::string m_name;
  ULong m_elements;
  std::vector<std::uint8_t> m_memory;
  bool m_locked = false;
  Journal& m_journal;
};

// Tells the vertex buffer from any other by identity. It refers to the render system's pointer
// rather than copying it, so each SetStream compares with the vertex buffer current at that
// moment.
class CRecordingStreams : public CObject<CBaseObject, Render::IMultiRenderBuffer> {
public:
  CRecordingStreams(Render::IRenderBuffer*& vertices, Journal& journal) : m_vertices(vertices), m_journal(journal) {}
  const char* GetName() override { return "RecordingStreams"; }
  void SetStreamCount(ULong count) override { m_journal.push_back("streams " + std::to_string(count)); }
  void SetStream(ULong index, Render::IRenderBuffer* buffer, ULong offset, ULong stride) override {
    m_journal.push_back("stream " + std::to_string(index) + (buffer == m_vertices ? " vertices " : " other ") +
                        std::to_string(offset) + " " + std::to_string(stride));
  }
  void Finish() override { m_journal.push_back("finish"); }

private:
  Render::IRenderBuffer*& m_vertices;
  Journal& m_journal;
};

class CRecordingRenderSystem
    : public CWithoutRenderState<CObject<CBaseObject, Render::IRenderSystem, Render::IRenderSystemRasterizer>> {
public:
  const char* GetName() override { return "RecordingRenderSystem"; }

  Long GetStatus() override { return eStatusUsable; }
  // The calls from here to SetCursorPosition leave no trace in the journal; a test that compares
  // journals cannot notice them.
  void Present() override {}
  void RenderClient(Render::IRenderSystemClient*, ICommon*, ULong) override {}
  Long Clear(ULong, const Math::CPoint4f*, float, ULong) override { return 0; }
  void ShowCursor(bool) override {}
  bool IsCursorShown() override { return false; }
  void SetCursor(Long, Long, Kelm::IResource*) override {}
  void SetCursorPosition(float, float) override {}

  // The one vertex buffer (stride 24) is "vertices", the one index buffer "indices".
  void CreateRenderBuffer(AutoPtr<Render::IRenderBuffer>& out, ULong elements, const Render::CRenderBufferLayout& layout,
                          bool dynamic, bool writeOnly, bool software) override {
    // Gives, for instance, "buffer 10000 stride 2: (0 0 17) 110": the element count, the stride,
    // one bracket per layout element, then the dynamic, write-only and software flags as 0 or 1.
    std::string line = "buffer " + std::to_string(elements) + " stride " + std::to_string(layout.stride) + ":";
    for (const Render::CRenderBufferElement& e : layout.elements) {
      line += " (" + std::to_string(e.usage) + " " + std::to_string(e.usageIndex) + " " + std::to_string(e.format) + ")";
    }
    journal.push_back(line + " " + std::to_string(dynamic) + std::to_string(writeOnly) + std::to_string(software));
    // The stride alone decides the kind: whatever is not the size of a GUIVertex is filed as the
    // index buffer. A second buffer of the same kind would replace the first here.
    const bool isVertices = layout.stride == sizeof(Wexel::GUIVertex);
    AutoPtr<CRecordingBuffer>& buffer = isVertices ? vertices : indices;
    buffer = Make<CRecordingBuffer>(isVertices ? "vertices" : "indices", elements, layout.stride, journal);
    if (isVertices) vertexBuffer = buffer.Get();
    out = buffer.Get();
  }
  void CreateMultiRenderBuffer(AutoPtr<Render::IMultiRenderBuffer>& out) override {
    out = Make<CRecordingStreams>(vertexBuffer, journal).Get();
  }

  // The rasterizer
  void DrawIndexedPrimitive(ULong type, Long base, ULong minIndex, ULong vertexCount, ULong start,
                            ULong primitives) override {
    journal.push_back("draw " + std::to_string(type) + " " + std::to_string(base) + " " + std::to_string(minIndex) + " " +
                      std::to_string(vertexCount) + " " + std::to_string(start) + " " + std::to_string(primitives));
  }

  // Declared ahead of the buffers, which write to it by reference, so it is destroyed after these
  // pointers let go of them.
  Journal journal;
  AutoPtr<CRecordingBuffer> vertices, indices;
  // Does not own: it points to the object that vertices keeps alive, typed as the interface so the
  // streams can compare it.
  Render::IRenderBuffer* vertexBuffer = nullptr;
};

// What drawing chunks of these many quads asks, in order.
Journal Chunks(std::initializer_list<ULong> quads) {
  // A quad takes 4 vertices, 6 indices and 2 triangles, so 2 quads give locks of 8 and 12 and
  // "draw 4 0 0 8 0 4". Every chunk starts again at element 0. For 0 quads the draw call is still
  // expected, with no primitives.
  Journal journal;
  for (ULong q : quads) {
    const std::string v = std::to_string(4 * q), i = std::to_string(6 * q);
    // The bare literals are wrapped in std::string because the braced list needs one element type.
    for (const std::string& line : {"lock vertices 0 " + v, "lock indices 0 " + i, std::string("unlock vertices"),
                                    std::string("unlock indices"), "draw 4 0 0 " + v + " 0 " + std::to_string(2 * q)}) {
      journal.push_back(line);
    }
  }
  return journal;
}

}  // namespace

class RenderClientTest : public WexelTest {
protected:
  void SetUp() override {
    WexelTest::SetUp();
    recording = Make<CRecordingRenderSystem>();
    // The batch takes the render system as it is made.
    Config().SetPropertyObject("RenderSystem.renderSystem", static_cast<Render::IRenderSystem*>(recording.Get()));
    client = kernel.CreateObject(Wexel::CGUIRenderSystemClient::implID);
    // The fixture's usual render system goes back once the client exists; the client's buffers
    // were already made by the recording one.
    Config().SetPropertyObject("RenderSystem.renderSystem", static_cast<Render::IRenderSystem*>(render.Get()));
    quad = Make<Wexel::CGUIOldRenderObject>();
  }
  void TearDown() override {
    client = nullptr;
    WexelTest::TearDown();
  }

  // Returns a copy of what one render asked. The same quad object is added again and again, and
  // each Add counts as a further quad.
  Journal Draw(std::size_t quads) {
    client->Clear();
    for (std::size_t i = 0; i < quads; ++i) client->Add(quad);
    // Emptied only after the batch is filled, so the result holds nothing from construction,
    // earlier draws or the adding.
    recording->journal.clear();
    client->RenderPrimitives(recording);
    return recording->journal;
  }

  AutoPtr<CRecordingRenderSystem> recording;
  AutoPtr<Wexel::IGUIRenderSystemClient> client;
  AutoPtr<Wexel::CGUIOldRenderObject> quad;  // without a grob: an empty quad
};

TEST_F(RenderClientTest, ItsBuffersHoldTenThousandElementsAndItsFirstMaterialIsItsOwn) {
  ASSERT_NE(client, nullptr);
  // Nothing has cleared the journal yet, so it still holds everything the client asked while it
  // was made, in order.
  EXPECT_THAT(recording->journal, ElementsAre("buffer 10000 stride 24: (7 0 3) (6 0 1) 110", "buffer 10000 stride 2: (0 0 17) 110",
                                              "streams 1", "stream 0 vertices 0 0", "finish"));
  EXPECT_EQ(client->GetIndexBuffer(), recording->indices.Get());
  Render::IMaterialResource* initial = client->GetMaterial();
  ASSERT_NE(initial, nullptr);
  EXPECT_THAT(initial->GetLookKey(), ::testing::StartsWith("dat/shaders/guitexture_alpha.fx"));
  // Not a shared look: no other user of that look is given it.
  AutoPtr<Render::IMaterialResource> shared =
      Voxadel::ShareMaterialLook(Wexel::LoadGUIMaterial(*resources, Wexel::kTextureAlphaEffect));
  // Compares the objects, since both are made from the same effect.
  EXPECT_NE(shared.Get(), initial);
}

// At most 1,666 quads (10,000 vertices and indices) a lock; the empty batch still locks both
// buffers for nothing and draws no triangle.
TEST_F(RenderClientTest, ARunIsDrawnABufferOfQuadsAtATime) {
  struct Case {
    std::size_t quads;
    Journal journal;
  };
  // The indices set the limit: 1666 quads need 9996 of the 10000, 1667 would need 10002, while
  // their vertices come to only 6668. So 1667 splits into 1666 and 1, and 4000 into 1666, 1666 and
  // 668.
  const Case cases[] = {
      {0, Chunks({0})},          {2, Chunks({2})},
      {1666, Chunks({1666})},    {1667, Chunks({1666, 1})},
      {2000, Chunks({1666, 334})}, {4000, Chunks({1666, 1666, 668})},
  };
  for (const Case& c : cases) EXPECT_EQ(Draw(c.quads), c.journal) << c.quads << " quads";
}

TEST_F(RenderClientTest, WhenOneLockFailsTheOtherIsReleasedAndNothingIsDrawn) {
  struct Case {
    const char* what;
    CRecordingBuffer* refusing;
    Journal journal;
  };
  // Both locks are asked for even when the first is refused; only the granted one is then
  // unlocked, and no draw follows.
  const Case cases[] = {
      {"indices refused", recording->indices, {"lock vertices 0 8", "lock indices 0 12 refused", "unlock vertices"}},
      {"vertices refused", recording->vertices, {"lock vertices 0 8 refused", "lock indices 0 12", "unlock indices"}},
  };
  for (const Case& c : cases) {
    c.refusing->refuse = true;
    EXPECT_EQ(Draw(2), c.journal) << c.what;
    // Nothing stays locked: the next frame draws.
    c.refusing->refuse = false;
    EXPECT_EQ(Draw(2), Chunks({2})) << c.what;
  }
}

TEST_F(RenderClientTest, WithoutAMaterialNothingIsDrawn) {
  client->SetMaterial(nullptr);
  // Not even a lock is asked for. Draw clears the batch first, so this also shows that Clear does
  // not bring a material back.
  EXPECT_THAT(Draw(2), ElementsAre());
  AutoPtr<Render::IMaterialResource> solid = Wexel::SolidLook({1, 1, 1, 1});
  client->SetMaterial(solid);
  EXPECT_EQ(client->GetMaterial(), solid.Get());
  EXPECT_EQ(Draw(2), Chunks({2}));
}
