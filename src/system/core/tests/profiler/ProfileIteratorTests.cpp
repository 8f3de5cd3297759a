/*
 * Checks how an iterator over the profiler's tree moves among the children of one node, carries a
 * selection and steps between levels. The fixture records one frame with the sections A, B holding
 * Leaf, and C, then takes the iterator that the tests share and teardown releases. The current
 * child and the selected child are separate states, so the selection is read by walking the
 * children until one reports itself selected.
 */
#include <gtest/gtest.h>

#include <string>

#include "profiler/ProfilerFixture.h"

using namespace Varnoth;

namespace {

constexpr const char kA[] = "A";
constexpr const char kB[] = "B";
constexpr const char kC[] = "C";
constexpr const char kLeaf[] = "Leaf";

// Root {C B {Leaf} A}: children are listed newest first.
class ProfileIteratorTest : public ProfilerTest {
protected:
  void SetUp() override {
    ProfilerTest::SetUp();
    profiler->StartFrame();
    profiler->StartProfile(kA);
    profiler->StopProfile();
    profiler->StartProfile(kB);
    profiler->StartProfile(kLeaf);
    profiler->StopProfile();
    profiler->StopProfile();
    profiler->StartProfile(kC);
    profiler->StopProfile();
    profiler->EndFrame();
    // Taken after EndFrame, so the iterator sees the finished frame.
    iterator = profiler->GetIterator();
  }
  void TearDown() override {
    // Must come before the base TearDown, which shuts down the kernel that the profiler belongs
    // to.
    profiler->ReleaseIterator(iterator);
    ProfilerTest::TearDown();
  }

  // Moves current as a side effect: it stays on the selected child, or past the end when none is
  // selected, so a test can't rely on its earlier position afterwards.
  std::string Selected() {
    for (iterator->First(); !iterator->End(); iterator->Next()) {
      if (iterator->IsSelected()) return iterator->GetCurrentName();
    }
    return "<none>";
  }

  Core::CProfileIterator* iterator = nullptr;
};

}  // namespace

TEST_F(ProfileIteratorTest, WalksTheChildrenBothWays) {
  EXPECT_STREQ(iterator->GetCurrentParentName(), "Root");
  std::string forward;
  for (iterator->First(); !iterator->End(); iterator->Next()) forward += iterator->GetCurrentName();
  EXPECT_EQ(forward, "CBA");

  // Two steps from C reach A, the last child. Prev beyond the first child has to make End true, or
  // the loop below would not finish.
  iterator->First();
  iterator->Next();
  iterator->Next();
  std::string backward;
  for (; !iterator->End(); iterator->Prev()) backward += iterator->GetCurrentName();
  EXPECT_EQ(backward, "ABC");
}

TEST_F(ProfileIteratorTest, TheSelectionWrapsForwardAndStopsAtTheFirstChild) {
  EXPECT_EQ(Selected(), "C");
  iterator->PrevSelected();
  EXPECT_EQ(Selected(), "C");
  iterator->NextSelected();
  iterator->NextSelected();
  EXPECT_EQ(Selected(), "A");
  iterator->NextSelected();
  EXPECT_EQ(Selected(), "C");
  iterator->PrevSelected();
  EXPECT_EQ(Selected(), "C");
}

TEST_F(ProfileIteratorTest, EntersChildrenAndGoesBackUp) {
  iterator->EnterSelectedChild();  // C has no children
  EXPECT_STREQ(iterator->GetCurrentParentName(), "Root");

  // The selection moves from C to B, so B becomes the parent and its child Leaf is selected.
  iterator->NextSelected();
  iterator->EnterSelectedChild();
  EXPECT_STREQ(iterator->GetCurrentParentName(), "B");
  EXPECT_EQ(Selected(), "Leaf");

  iterator->EnterParent();
  EXPECT_STREQ(iterator->GetCurrentParentName(), "Root");
  EXPECT_EQ(Selected(), "C");  // current and selection start at the first child again
  iterator->EnterParent();  // the root has no parent: it stays
  EXPECT_STREQ(iterator->GetCurrentParentName(), "Root");
  EXPECT_STREQ(iterator->GetCurrentName(), "C");

  // Indices count from 0 in the newest-first order: 0 is C, 1 is B, 2 is A. A has no children, so
  // End holds at once.
  iterator->EnterChild(2);
  EXPECT_STREQ(iterator->GetCurrentParentName(), "A");
  EXPECT_TRUE(iterator->End());
  iterator->EnterParent();
  iterator->EnterChild(3);  // no fourth child: the parent stays and current is left empty
  EXPECT_STREQ(iterator->GetCurrentParentName(), "Root");
  EXPECT_TRUE(iterator->End());
}

TEST_F(ProfileIteratorTest, ReleasingNoIteratorDoesNothing) {
  profiler->ReleaseIterator(nullptr);
  profiler->ReleaseLinearIterator(nullptr);
}
