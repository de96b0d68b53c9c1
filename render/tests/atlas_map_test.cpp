// The atlas map: each rule's pixel where its bytes say, in its class's hue,
// brighter for a longer run-in; rules not run stay black.

#include "atlas_map.h"

#include <gtest/gtest.h>

namespace tevix {
namespace {

TEST(AtlasMap, KnownRulesShowTheirClassAtTheirPixel) {
  // The start-up rule settles into a still life at generation 42,321.
  const TRuleNumber startUp = StartUpAtlasSetup().CurrentRule;
  struct TCase {
    std::string_view Name;
    TRuleNumber Rule;
    QPoint Pixel;
    std::string_view Verdict;
  };
  const TCase cases[] = {
      {"no entry: green stays, red settles", 0, {0, 0}, "still life from generation 1"},
      {"every count kills: empty", 0xFF00, {0, 255}, "empty from generation 2"},
      {"the start-up rule", startUp, {8, 211}, "still life from generation 42,321"},
  };
  std::vector<TRuleNumber> rules;
  for (const TCase& c : cases) rules.push_back(c.Rule);
  const TAtlas atlas = ComputeAtlas(StartUpAtlasSetup(false, 50000), rules, TAtlasRun{});
  const QImage map = PaintAtlasMap(atlas);
  ASSERT_EQ(map.size(), QSize(256, 256));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(PixelOfRule(c.Rule), c.Pixel);
    EXPECT_EQ(VerdictText(atlas.At(c.Rule), 50000), c.Verdict);
    EXPECT_EQ(map.pixel(c.Pixel), AtlasColour(atlas.At(c.Rule), 50000));
  }
  EXPECT_EQ(map.pixel(1, 0), qRgb(0, 0, 0)) << "a rule not run";
}

TEST(AtlasMap, BrightnessGrowsWithTheRunIn) {
  // Full hue at the limit, about a third of it for a cycle at once.
  TLaneCycle cycle{TLaneVerdict::Cycle, 0, 1, {}};
  cycle.State.SetGreen(5, true);
  const QRgb full = AtlasClassColour(TAtlasClass::StillLife);
  const QRgb atOnce = AtlasColour(cycle, 1000);
  EXPECT_NEAR(qBlue(atOnce), qBlue(full) * 0.35, 1);
  cycle.Start = 1000;
  EXPECT_EQ(AtlasColour(cycle, 1000), full);
  cycle.Period = 2;
  EXPECT_EQ(AtlasColour(cycle, 1000), AtlasClassColour(TAtlasClass::Period2));
  EXPECT_EQ(AtlasColour({TLaneVerdict::NoCycle, 0, 0, {}}, 1000), AtlasClassColour(TAtlasClass::NoCycle));
}

}  // namespace
}  // namespace tevix
