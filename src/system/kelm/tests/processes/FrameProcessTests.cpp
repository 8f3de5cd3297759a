// The processes that open and close every frame's drawing, against a render system double.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Kelm/ProcFrameClear.h"
#include "Kelm/ProcFrameSwapBuffers.h"
#include "processes/ProcessFixture.h"
#include "Render/IRenderSystem.h"
#include "support/WithoutRenderState.h"

using namespace KelmTesting;
using ::testing::ElementsAre;

namespace {

// The arguments of one Clear call, kept whole so that a test can compare them in one step. The
// defaulted comparison is exact for the floats too, so expected values need to be the same
// literals that were set.
struct ClearCall {
  ULong flags;
  Math::CPoint4f colour;
  float depth;
  ULong stencil;
  bool operator==(const ClearCall&) const = default;
};

// Logs "render.Clear" and "render.Present" into the processes' log.
class CRecordingRenderSystem : public CWithoutRenderState<CObject<CBaseObject, Render::IRenderSystem>> {
public:
  // Keeps a reference to the caller's log, not a copy, so that render calls and process calls land
  // in one sequence and their order can be compared. The log must outlive this object.
  explicit CRecordingRenderSystem(std::vector<std::string>& log) : m_log(log) {}
  const char* GetName() override { return "RecordingRenderSystem"; }
  Long GetStatus() override { return 0; }
  void Present() override { m_log.push_back("render.Present"); }
  Long Clear(ULong flags, const Math::CPoint4f* colour, float depth, ULong stencil) override {
    m_log.push_back("render.Clear");
    // The colour arrives by pointer and is copied into the record, so later changes by the caller
    // do not alter it. The pointer must not be null.
    clears.push_back({flags, *colour, depth, stencil});
    return 0;
  }
  // The frame processes call nothing else.
  void RenderClient(Render::IRenderSystemClient*, ICommon*, ULong) override {}
  void ShowCursor(bool) override {}
  bool IsCursorShown() override { return true; }
  void SetCursor(Long, Long, Kelm::IResource*) override {}
  void SetCursorPosition(float, float) override {}
  void CreateRenderBuffer(AutoPtr<Render::IRenderBuffer>&, ULong, const Render::CRenderBufferLayout&, bool, bool, bool) override {}
  void CreateMultiRenderBuffer(AutoPtr<Render::IMultiRenderBuffer>&) override {}

  std::vector<ClearCall> clears;

private:
  std::vector<std::string>& m_log;
};

class FrameProcessTest : public ProcessTest {
protected:
  void SetUp() override {
    ProcessTest::SetUp();
    // Published before a test adds its frame processes, because they look the render system up
    // when they are added, not when they first run.
    Config().AddPropertyObject("RenderSystem.renderSystem", renderSystem->GetInterface(ICommon::iid));
  }

  AutoPtr<CRecordingRenderSystem> renderSystem = Make<CRecordingRenderSystem>(log);
};

}  // namespace

TEST_F(FrameProcessTest, ClearDrawAndSwapBracketEveryFrame) {
  auto clear = Make<CProcFrameClear>();
  auto swap = Make<CProcFrameSwapBuffers>();
  auto draw = Process("draw");
  // Added in the reverse of the expected order, so the sequence checked below can only come from
  // the priorities: high, normal, low.
  manager->AddProcess(swap, CPMExecEnv(0, CPMExecEnv::LowPriority, 0));
  AddEveryFrame(draw, CPMExecEnv::NormalPriority);
  manager->AddProcess(clear, CPMExecEnv(0, CPMExecEnv::HighPriority, 0));
  // Empties the log of whatever adding the processes wrote, leaving just the two frames that
  // follow.
  TakeLog();

  FrameAt(10);
  FrameAt(20);
  EXPECT_THAT(TakeLog(), ElementsAre("render.Clear", "draw.Exec", "render.Present",  //
                                     "render.Clear", "draw.Exec", "render.Present"));
  // The clear's defaults: a dark blue-grey, target and depth, depth 1, stencil 0.
  EXPECT_EQ(renderSystem->clears.front(), (ClearCall{3, {0.25f, 0.26f, 0.3f, 1.0f}, 1.0f, 0}));
}

TEST_F(FrameProcessTest, ClearSettingsTakeEffectAtTheNextExec) {
  auto clear = Make<CProcFrameClear>();
  // Set before the process is added: used from the first frame.
  clear->SetColor({1.0f, 0.5f, 0.0f, 0.75f});
  manager->AddProcess(clear, CPMExecEnv(0, CPMExecEnv::HighPriority, 0));
  FrameAt(10);
  // These three change only their own setting: the second clear has flags 1, depth 0.5 and stencil
  // 7 but still the colour set before the start. The first frame has already recorded 3, 1 and 0.
  clear->SetFlags(1);
  clear->SetDepth(0.5f);
  clear->SetStencil(7);
  FrameAt(20);
  EXPECT_THAT(renderSystem->clears, ElementsAre(ClearCall{3, {1.0f, 0.5f, 0.0f, 0.75f}, 1.0f, 0},
                                                ClearCall{1, {1.0f, 0.5f, 0.0f, 0.75f}, 0.5f, 7}));
}

TEST_F(FrameProcessTest, WithoutARenderSystemTheFrameProcessesFailToStart) {
  auto stranger = Process("not a render system");
  // A process has the common interface, so it can be stored in the property, but it does not offer
  // the render system's. This tests an object of the wrong kind, as opposed to the missing
  // property further down.
  Config().SetPropertyObject("RenderSystem.renderSystem", stranger->GetInterface(ICommon::iid));
  // The error comes out of AddProcess itself, so no frame has to run to see it.
  EXPECT_EQ(ErrorOf([&] { manager->AddProcess(Make<CProcFrameClear>(), CPMExecEnv()); }),
            "\"RenderSystem.renderSystem\" holds no render system");
  Config().RemoveProperty("RenderSystem.renderSystem");
  // With the property gone the lookup itself fails, and the message is the configuration system's;
  // only its beginning is compared.
  EXPECT_THAT(ErrorOf([&] { manager->AddProcess(Make<CProcFrameSwapBuffers>(), CPMExecEnv()); }),
              ::testing::StartsWith("Error in GetProperty(\"RenderSystem.renderSystem\")"));
}
