// The status the launcher asks for before any window exists: a real probe of the context.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTestSupport.h"
#include "device/StatusProbe.h"

using namespace RenderTesting;

namespace {

struct StatusCase {
  const char* name;
  const char* variable;
  const char* value;
  int status;
};

// Each probe runs in a process of its own: drivers read their settings once per process.
const StatusCase kStatusCases[] = {
    {"usable", "VARNOTH_RENDER_REQUIRE", "", 0},
    {"no 3.3 core context", "MESA_GL_VERSION_OVERRIDE", "3.1", 1},
    {"a needed extension missing", "VARNOTH_RENDER_REQUIRE", "GL_VARNOTH_never_offered", 2},
};

void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class StatusTest : public KernelTest, public ::testing::WithParamInterface<StatusCase> {};

}  // namespace

TEST_P(StatusTest, TheProbeMakesAContextAndReportsWhatItLacks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const StatusCase& c = GetParam();
  EXPECT_EXIT(
      {
        setenv(c.variable, c.value, 1);
        AutoPtr<ICommon> created = kernel.CreateObjectByCategory("RenderSystem");
        AutoPtr<Render::IRenderSystem> render(created);
        std::_Exit(static_cast<int>(render->GetStatus()));
      },
      ::testing::ExitedWithCode(c.status), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });
