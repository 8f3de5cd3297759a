// The viewport grob: its configuration keys, its Init and refusals, selection, modes, projection,
// framing, saving, drawing, and the library's self-test.
#include <gmock/gmock.h>

#include "grob/ViewportFixture.h"

using namespace Varnoth;
using namespace ViewportTesting;
using Mirevo::CViewport;
using ::testing::HasSubstr;

namespace {

using ViewportGrob = ViewportFixture;

// ---------------------------------------------------------------------------------------------------
// Numbering and configuration keys

TEST_F(ViewportGrob, EachViewportIsNumberedAndPublishedUnderItsNumber) {
  CViewport* first = MakeViewport();
  CViewport* second = MakeViewport();
  EXPECT_EQ(second->GetNumber(), first->GetNumber() + 1);
  for (CViewport* viewport : {first, second}) {
    const std::string key = "Mirevo.Viewports.IViewport" + std::to_string(viewport->GetNumber());
    ASSERT_TRUE(Config().ExistProperty(key.c_str())) << key;
    EXPECT_EQ(Config().GetProperty(key.c_str()).GetInterface(Mirevo::IViewport::iid),
              static_cast<Mirevo::IViewport*>(viewport));
  }
  EXPECT_EQ(Config().GetPropertyInt32("Mirevo.Viewports.iNumViewports"), second->GetNumber() + 1);
}

}  // namespace
