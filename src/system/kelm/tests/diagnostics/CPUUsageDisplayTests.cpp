// The CPU display: sampled once a second from "Kelm.ProcCPUUsage", statistics per process, one
// line per process written to the screen text, and it keeps running every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "Kernel.h"
#include "diagnostics/CPUUsageDisplay.h"

using namespace Varnoth;
using namespace Varnoth::Kelm;

namespace {

struct CLine {
  float x, y;
  ULong colour;
  std::string text;
};
std::vector<CLine> g_lines;  // what the screen text holds now

// Records what the display writes, in place of the render system's screen text.
class CRecordingScreenText : public CObject<CBaseObject, IScreenText> {
public:
  static constexpr ULong implID = 50000;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Test::CRecordingScreenText";
  const char* GetName() override { return "RecordingScreenText"; }
  ULong GetImplID() override { return implID; }
  void Clear() override { g_lines.clear(); }
  void AddLine(float x, float y, ULong colour, const char* text) override { g_lines.push_back({x, y, colour, text}); }
};

class CPUUsageDisplayTest : public ::testing::Test {
protected:
  void SetUp() override {
    kernel.Init();
    Core::RegisterClass<CRecordingScreenText>(kernel);
    g_lines.clear();
    display = new CCPUUsageDisplay;
    display->Release();
    display->Init(CKelmExecutionContext{});
  }
  void TearDown() override {
    display = nullptr;
    kernel.Shutdown();
  }
  void Usage(const char* id, float value) {
    std::string key = std::string("Kelm.ProcCPUUsage.") + id;
    if (Config().ExistProperty(key.c_str())) Config().SetPropertyFloat(key.c_str(), value);
    else Config().AddPropertyFloat(key.c_str(), value);
  }
  CBaseKelmProcess::ExecAction ExecAt(ULong ms) {
    CKelmExecutionContext context;
    context.uiTimeMs = ms;
    return display->Exec(context);
  }
  Core::CConfigSystem& Config() { return *kernel.GetConfigSystem(); }

  Core::CKernel& kernel = Core::CKernel::GetInstance();
  AutoPtr<CCPUUsageDisplay> display;
};

}  // namespace

TEST_F(CPUUsageDisplayTest, SamplesOnceASecondAndKeepsRunningEveryFrame) {
  Usage("-1", 10.0f);
  // Before a second of process time nothing is sampled; the first call after it only starts the clock.
  for (ULong ms : {0u, 500u, 998u, 999u, 1500u, 1998u}) EXPECT_EQ(ExecAt(ms), CBaseKelmProcess::eKeepRunning) << ms;
  EXPECT_TRUE(display->GetStatistics().empty());
  EXPECT_EQ(ExecAt(1999), CBaseKelmProcess::eKeepRunning);
  ASSERT_EQ(display->GetStatistics().size(), 1u);
  Usage("-1", 30.0f);
  EXPECT_EQ(ExecAt(2500), CBaseKelmProcess::eKeepRunning);  // less than a second after the last sample
  EXPECT_EQ(display->GetStatistics().at(-1).count, 1u);
  EXPECT_EQ(ExecAt(2999), CBaseKelmProcess::eKeepRunning);
  const CCPUUsageDisplay::CRecord& record = display->GetStatistics().at(-1);
  EXPECT_EQ(record.count, 2u);
  EXPECT_FLOAT_EQ(record.last, 30.0f);
  EXPECT_FLOAT_EQ(record.average, 20.0f);
  EXPECT_FLOAT_EQ(record.maximum, 30.0f);
  EXPECT_FLOAT_EQ(record.minimum, 10.0f);
  EXPECT_FLOAT_EQ(record.history[1], 30.0f);
  EXPECT_EQ(record.historyIndex, 2);
}

TEST_F(CPUUsageDisplayTest, WritesOneFormattedLinePerProcessFromTheBottomUp) {
  Usage("-1", 12.5f);
  Usage("7", 150.0f);
  ExecAt(1000);  // starts the clock
  ExecAt(2000);
  ASSERT_EQ(g_lines.size(), 2u);
  std::sort(g_lines.begin(), g_lines.end(), [](const CLine& a, const CLine& b) { return a.text < b.text; });
  // Without a window layer a process has no name.
  EXPECT_EQ(g_lines[0].text, " (7h) 150.000i 150.000a 150.000M 150.000m");
  EXPECT_EQ(g_lines[1].text, "#Internal (-1h) 12.500i 12.500a 12.500M 12.500m");
  for (const CLine& line : g_lines) {
    EXPECT_EQ(line.x, 0.0f);
    EXPECT_TRUE(line.y == 1.0f - 1.0f / 35.0f || line.y == 1.0f - 2.0f / 35.0f) << line.y;
  }
  EXPECT_NE(g_lines[0].y, g_lines[1].y);
}

TEST_F(CPUUsageDisplayTest, TheLineColourWhitensWithTheUseClampedTo0To100) {
  struct Case {
    float cpu;
    ULong colour;
  };
  for (const Case& c : {Case{0, 0xFFFFFF00}, Case{50, 0xFFFFFF7F}, Case{100, 0xFFFFFFFF}, Case{250, 0xFFFFFFFF},
                        Case{-20, 0xFFFFFF00}})
    EXPECT_EQ(CCPUUsageDisplay::ColourOf(c.cpu), c.colour) << c.cpu;
}

TEST_F(CPUUsageDisplayTest, TheStatisticsStartAgainEvery1024Samples) {
  Usage("-1", 1.0f);
  ULong ms = 1000;
  ExecAt(ms);  // starts the clock
  for (int sample = 1; sample <= 1022; ++sample) ExecAt(ms += 1000);
  EXPECT_EQ(display->GetStatistics().at(-1).count, 1022u);
  ExecAt(ms += 1000);  // the 1023rd
  EXPECT_EQ(display->GetStatistics().at(-1).count, 1u);
}
