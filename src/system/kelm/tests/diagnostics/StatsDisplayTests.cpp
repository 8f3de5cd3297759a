// The statistics overlay's pieces: bars set up from a value, their packed colours, and texts kept
// within the overlay's limit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "diagnostics/GraphicBar.h"
#include "diagnostics/StatsText.h"

using namespace Varnoth;
using namespace Varnoth::Kelm;

namespace {

const CBarColour kGreen{0, 1, 0, 0.5f};
const CBarColour kRed{1, 0, 0, 0.5f};

}  // namespace

TEST(GraphicBarTest, TheFillAndTheColourReachedFollowTheValue) {
  struct Case {
    float width, value;
    float fill, red, green;  // the end colour reached at the fill
  };
  const Case cases[] = {
      {100, 0, 0, 0, 1},
      {100, 50, 49, 0.5f, 0.5f},    // 98 × 50 / 100 of 98 pixels: half way
      {100, 100, 98, 1, 0},         // full: width − 2
      {100, 250, 98, 1, 0},         // more than full stays full
      {200, 100, 99, 0.5f, 0.5f},
      {2, 50, 0, 0, 1},             // no room inside the frame: empty, and no division by zero
      {0, 50, 0, 0, 1},             // font height below 8 makes bars of width 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << " value " << c.value);
    CGraphicBar bar;
    bar.Set(10, 20, c.width, 12, kGreen, kRed, c.value, true, CBarColour{0.2f, 0.2f, 0.2f, 0.5f});
    EXPECT_FLOAT_EQ(bar.fill, c.fill);
    EXPECT_FLOAT_EQ(bar.end.r, c.red);
    EXPECT_FLOAT_EQ(bar.end.g, c.green);
    EXPECT_FLOAT_EQ(bar.end.a, 0.5f);
    EXPECT_FLOAT_EQ(bar.y, 21) << "stored one below the given row";
    EXPECT_FLOAT_EQ(bar.start.g, 1);
  }
}

TEST(GraphicBarTest, ColoursPackAsAlphaRedGreenBlueTruncated) {
  EXPECT_EQ(PackBarColour({0, 1, 0, 0.5f}), 0x7F00FF00u);
  EXPECT_EQ(PackBarColour({0.4157f, 0.6392f, 1.0f, 0.5f}), 0x7F6AA2FFu);
  EXPECT_EQ(PackBarColour({1, 1, 0, 0.7f}), 0xB2FFFF00u);
}

TEST(GraphicBarTest, APercentageBecomesABarValueWithinTheBarsWidth) {
  struct Case {
    double percent;
    Long scale;
    ULong value;
  };
  const Case cases[] = {
      {50.0, 1, 50},  {99.6, 1, 100}, {100.0, 2, 200},  // (percent + 0.5) × scale, truncated
      {250.0, 1, 100},                                 // more than full fills no further
      {1e30, 1, 100},                                  // a figure out of reach of the conversion
      {-5.0, 1, 0},   {std::nan(""), 1, 0},  {50.0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentBarValue(c.percent, c.scale), c.value) << c.percent << " × " << c.scale;
}

TEST(StatsTextTest, TextsStayWithin127CharactersMarkedWhereCut) {
  const std::string longText(200, 'x');
  EXPECT_EQ(FitStatsText(std::string(127, 'a')), std::string(127, 'a'));
  EXPECT_EQ(FitStatsText(longText), std::string(122, 'x') + "[...]");

  struct Case {
    std::size_t lineLength, pieceLength;
    std::string expectedTail;  // what the piece became
  };
  const Case cases[] = {
      {100, 27, std::string(27, 'p')},          // fits exactly
      {100, 28, std::string(21, 'p') + "[...]"},  // 27 free: keeps 21 and the mark
      {112, 20, std::string(15, 'p')},          // 15 free: keeps what fits, unmarked
      {127, 5, ""},
  };
  for (const Case& c : cases) {
    std::string line(c.lineLength, 'l');
    AppendStatsText(line, std::string(c.pieceLength, 'p'));
    EXPECT_EQ(line.substr(c.lineLength), c.expectedTail) << c.lineLength << " + " << c.pieceLength;
    EXPECT_LE(line.size(), kMaxStatsText);
  }
}
