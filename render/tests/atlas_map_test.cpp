// The atlas map: each rule's pixel where its bytes say, in its class's hue,
// brighter for a longer run-in; rules not run stay black.

#include "render/atlas_map.h"

#include <gtest/gtest.h>

#include <vector>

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

// With count 8 the map is 512 x 512: x the nine birth bits, y the nine death
// bits, the plain map its top-left quarter.
TEST(AtlasMap, PixelsAndRulesOfTheCount8Map) {
  for (int y = 0; y < AtlasMapSideWithCount8; ++y)
    for (int x = 0; x < AtlasMapSideWithCount8; ++x) {
      const TRuleNumber rule = RuleAtPixel(x, y);
      ASSERT_LT(rule, static_cast<TRuleNumber>(RuleNumberCountWithCount8));
      ASSERT_EQ(PixelOfRule(rule), QPoint(x, y));
      for (int n = 0; n <= 8; ++n) {
        ASSERT_EQ(HasBirthAt(rule, n), ((x >> n) & 1) != 0) << x << "," << y << " birth at " << n;
        ASSERT_EQ(HasDeathAt(rule, n), ((y >> n) & 1) != 0) << x << "," << y << " death at " << n;
      }
      if (x < AtlasMapSide && y < AtlasMapSide) {
        ASSERT_EQ(rule, static_cast<TRuleNumber>(x + 256 * y));
      }
    }

  const TRuleNumber startUp = StartUpAtlasSetup(false, 2000, true).CurrentRule;  // "1,8,0": bottom half
  EXPECT_EQ(PixelOfRule(startUp), QPoint(8, 467));
  const TRuleNumber everyCountKills = 0x2FF00;
  EXPECT_EQ(PixelOfRule(everyCountKills), QPoint(0, 511));
  const TAtlas atlas = ComputeAtlas(StartUpAtlasSetup(false, 2000, true),
                                    std::vector<TRuleNumber>{startUp, everyCountKills}, TAtlasRun{});
  const QImage map = PaintAtlasMap(atlas);
  ASSERT_EQ(map.size(), QSize(512, 512));
  EXPECT_EQ(map.pixel(8, 467), AtlasColour(atlas.At(startUp), 2000));
  EXPECT_EQ(map.pixel(0, 511), AtlasColour(atlas.At(everyCountKills), 2000));
  EXPECT_EQ(VerdictText(atlas.At(everyCountKills), 2000), "empty from generation 2");
  EXPECT_EQ(map.pixel(8, 211), qRgb(0, 0, 0)) << "the same rule without its death at 8: not run";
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
