// Telling a click from a drag: the threshold, what a drag reports, and
// presses of other buttons.

#include <gtest/gtest.h>

#include <vector>

#include "app/views/press_tracker.h"

namespace tevix {
namespace {

constexpr int DragDistance = 10;

TEST(PressTracker, AClickComesUpWithinTheDragDistance) {
  struct TCase {
    const char* Name;
    std::vector<QPointF> Moves;
    QPointF Release;
    bool Click;
    QPointF Turned;  // the sum of the reported movements
  };
  const TCase cases[] = {
      {"released where pressed", {}, {100, 100}, true, {}},
      {"2 px apart", {{101, 101}}, {102, 100}, true, {}},
      {"wandering back and forth within the distance", {{105, 104}, {96, 96}}, {101, 100}, true, {}},
      {"20 px apart", {{110, 100}, {120, 100}}, {120, 100}, false, {20, 0}},
      {"20 px apart with no move before the release", {}, {100, 120}, false, {0, 20}},
      {"out and back: a drag stays a drag", {{115, 100}}, {100, 100}, false, {0, 0}},
      {"exactly the distance", {{105, 105}}, {105, 105}, false, {5, 5}},
  };
  for (const TCase& c : cases) {
    TPressTracker tracker(DragDistance);
    tracker.Press({100, 100}, Qt::LeftButton, Qt::ControlModifier);
    QPointF turned;
    for (const QPointF& move : c.Moves)
      if (const auto delta = tracker.Move(move)) turned += *delta;
    // The view reports the last stretch before the release.
    if (const auto delta = tracker.Move(c.Release)) turned += *delta;
    const auto click = tracker.Release(c.Release, Qt::LeftButton);
    EXPECT_EQ(click.has_value(), c.Click) << c.Name;
    EXPECT_EQ(turned, c.Turned) << c.Name;
    EXPECT_FALSE(tracker.Pressed()) << c.Name;
    if (click) {
      EXPECT_EQ(click->Point, QPointF(100, 100)) << c.Name << ": the click acts where the button went down";
      EXPECT_EQ(click->Button, Qt::LeftButton) << c.Name;
      EXPECT_EQ(click->Modifiers, Qt::ControlModifier) << c.Name;
    }
  }
}

TEST(PressTracker, OnlyTheFirstButtonDownCounts) {
  TPressTracker tracker(DragDistance);
  EXPECT_FALSE(tracker.Move({50, 50})) << "no press, no drag";
  EXPECT_FALSE(tracker.Release({50, 50}, Qt::LeftButton));

  tracker.Press({10, 10}, Qt::RightButton, Qt::NoModifier);
  tracker.Press({30, 30}, Qt::LeftButton, Qt::NoModifier);
  EXPECT_FALSE(tracker.Release({30, 30}, Qt::LeftButton)) << "the second button is not the press";
  EXPECT_TRUE(tracker.Pressed());
  const auto click = tracker.Release({11, 10}, Qt::RightButton);
  ASSERT_TRUE(click);
  EXPECT_EQ(click->Button, Qt::RightButton);
  EXPECT_EQ(click->Point, QPointF(10, 10));

  tracker.Press({10, 10}, Qt::LeftButton, Qt::NoModifier);
  tracker.Cancel();
  EXPECT_FALSE(tracker.Release({10, 10}, Qt::LeftButton)) << "a cancelled press is no click";
}

}  // namespace
}  // namespace tevix
