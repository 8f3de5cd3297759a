// The GUI process finds the root window manager or loads it from its grob file, and hands it to the
// render system every frame.
#include <gmock/gmock.h>

#include "WexelTestSupport.h"
#include "Kelm/IKelmProcess.h"
#include "Voxadel/BaseGrob.h"
#include "Voxadel/BaseRenderSystemClient.h"
#include "support/ErrorText.h"

using namespace WexelTesting;

namespace {

constexpr const char* kWindowManagerFile = "Dat/Grobs/Instances/GUI/WindowManager.Grob.qxx";

// A window-manager grob that counts how often the render system asks for what it draws.
class CDrawnWindowManager : public CObject<Voxadel::CBaseGrob, Wexel::IWindowManager, Render::IRenderSystemClient> {
public:
  static constexpr ULong implID = 634645;
  static constexpr const char* category = "None";
  static constexpr const char* className = "WexelTest::CDrawnWindowManager";
  static int drawn;

  const char* GetName() override { return "DrawnWindowManager"; }
  // IWindowManager
  void SetState(Long) override {}
  Long GetState() override { return 1; }
  void SetBaseSize(Long, Long) override {}
  void GetBaseSize(Long&, Long&) override {}
  void GetScale(float& horizontal, float& vertical) override { horizontal = vertical = 1.0f; }
  void SetTopGrob(Voxadel::IGrob*) override {}
  Voxadel::IGrob* GetTopGrob() override { return nullptr; }
  void ShowTooltip(const char*) override {}
  void HideTooltip() override {}
  // IRenderSystemClient: nothing of its own to draw.
  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon*) override {
    ++drawn;
    return 0;
  }
  void GetSubObject(ULong, Render::IRenderSystemClient*& client, Math::CTransformf&) override { client = nullptr; }
  void RenderPrimitives(Render::IRenderSystemRasterizer*) override {}
};
int CDrawnWindowManager::drawn = 0;

class GUIProcessTest : public WexelTest {
protected:
  void SetUp() override {
    WexelTest::SetUp();
    Core::RegisterClass<CDrawnWindowManager>(kernel);
    CDrawnWindowManager::drawn = 0;
  }
  void TearDown() override {
    process = nullptr;
    if (Config().ExistProperty("Wexel.WindowManager")) Config().RemoveSubDomain("Wexel");
    WexelTest::TearDown();
  }

  // Made by class id as a start-up script would, then started and run for `frames` frames.
  void Run(int frames) {
    process = kernel.CreateObject(ULong{60001});
    ASSERT_NE(process, nullptr);
    Kelm::CKelmExecutionContext context;
    process->Init(context);
    for (int frame = 0; frame < frames; ++frame) {
      EXPECT_EQ(process->Exec(context), Kelm::IKelmProcess::eKeepRunning);
    }
  }
  void WriteWindowManagerFile(const char* className) {
    Write(kWindowManagerFile, std::string("<Grob class=\"") + className + "\"/>");
  }

  AutoPtr<Kelm::IKelmProcess> process;
};

}  // namespace

TEST_F(GUIProcessTest, APublishedWindowManagerIsReusedAndNothingIsLoaded) {
  AutoPtr<Voxadel::IGrob> published = kernel.CreateObject(CDrawnWindowManager::className);
  Config().AddPropertyObject("Wexel.WindowManager", published);
  WriteWindowManagerFile(CDrawnWindowManager::className);  // there, but not to be loaded
  const ULong before = RootCount();
  Run(2);
  EXPECT_EQ(RootCount(), before);
  EXPECT_EQ(CDrawnWindowManager::drawn, 2);
}

TEST_F(GUIProcessTest, WithoutAPublishedWindowManagerItLoadsItsFileUnderTheRoot) {
  WriteWindowManagerFile(CDrawnWindowManager::className);
  const ULong before = RootCount();
  Run(3);
  ASSERT_EQ(RootCount(), before + 1);
  EXPECT_EQ(manager->FindRootGrob("WindowManager") != nullptr, true);
  EXPECT_EQ(CDrawnWindowManager::drawn, 3);
}

// What "Wexel.WindowManager" holds, or the file gives, is no window manager: nothing is drawn and
// nothing fails.
TEST_F(GUIProcessTest, SomethingThatIsNoWindowManagerDrawsNothing) {
  Config().AddPropertyObject("Wexel.WindowManager", static_cast<Core::INotifier*>(kelm.Get()));
  Run(2);
  Config().RemoveSubDomain("Wexel");
  WriteWindowManagerFile("Voxadel::CBaseGrob");
  Run(2);
  EXPECT_EQ(CDrawnWindowManager::drawn, 0);
}

// The process stays with whoever added it after its Init failed: its frames then end it, never
// reaching for the render system its Init did not get to.
TEST_F(GUIProcessTest, AMissingWindowManagerFileIsTheGrobManagersErrorAndTheProcessThenEndsWithoutDrawing) {
  // The shipped file's folder shows an empty one.
  Write("Dat/Empty/Nothing.txt", "");
  vfs->LinkDirectory("Dat/Grobs/Instances/GUI", "Dat/Empty");
  const ULong before = RootCount();
  process = kernel.CreateObject(ULong{60001});
  Kelm::CKelmExecutionContext context;
  EXPECT_THAT(ErrorOf([&] { process->Init(context); }), ::testing::HasSubstr(kWindowManagerFile));
  EXPECT_EQ(RootCount(), before);
  EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(process->Exec(context), Kelm::IKelmProcess::eEndProcess); }), "<no error>");
}
