// Stored outer bounds against the screens present: sane ones kept exactly,
// the rest mended only as far as needed to show the window.

#include <gtest/gtest.h>

#include <QList>
#include <QRect>
#include <array>
#include <limits>

#include "app/window/window_bounds.h"

namespace tevix {
namespace {

constexpr int Max = std::numeric_limits<int>::max();
constexpr int Min = std::numeric_limits<int>::min();

TEST(SaneBounds, KeepsWhatCanBeShownAndMendsTheRest) {
  const QSize minimum(200, 150);
  // The primary screen (less a panel at the top) and one to its right.
  const QList<QRect> twoScreens{{0, 30, 1280, 994}, {1280, 0, 1024, 768}};
  struct Case {
    const char* Name;
    std::array<int, 4> Stored;  // Left, Top, Width, Height as read (no QRect: its edges overflow)
    QRect Expected;
  };
  const Case cases[] = {
      {"sane bounds stay exactly", {48, 29, 723, 661}, {48, 29, 723, 661}},
      {"partly off the left and top stays", {-500, -20, 723, 661}, {-500, -20, 723, 661}},
      {"on the second screen stays", {1400, 100, 723, 661}, {1400, 100, 723, 661}},
      {"in the gap below the second screen, touching the first, stays",
       {1000, 800, 723, 661}, {1000, 800, 723, 661}},
      {"zero size grows to the minimum", {48, 29, 0, 0}, {48, 29, 200, 150}},
      {"negative size grows to the minimum", {48, 29, -5, Min}, {48, 29, 200, 150}},
      {"a huge size shrinks to the desktop", {0, 30, 1000000000, 1000000000}, {0, 30, 2304, 1024}},
      {"wholly right of every screen comes back to the primary", {5000, 100, 723, 661}, {557, 100, 723, 661}},
      {"wholly above comes back to the primary's top", {48, -2000, 723, 661}, {48, 30, 723, 661}},
      {"wholly below the second screen, off the first too", {1500, 1100, 400, 300}, {880, 724, 400, 300}},
      {"at the int limits", {Max, Max, Max, Max}, {0, 30, 2304, 1024}},
      {"at the lowest int", {Min, Min, 723, 661}, {0, 30, 723, 661}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SaneBounds(c.Stored[0], c.Stored[1], c.Stored[2], c.Stored[3], minimum, twoScreens), c.Expected)
        << c.Name;
}

TEST(SaneBounds, AMinimumLargerThanTheDesktopWins) {
  EXPECT_EQ(SaneBounds(0, 0, 100, 100, QSize(900, 700), {QRect(0, 0, 800, 600)}), QRect(0, 0, 900, 700));
}

TEST(SaneBounds, WithoutScreensOnlyTheSizeIsMended) {
  EXPECT_EQ(SaneBounds(-7, 9000, 0, 500, QSize(200, 150), {}), QRect(-7, 9000, 200, 500));
  EXPECT_EQ(SaneBounds(Max, Max, 723, 661, QSize(200, 150), {}), QRect(Max - 723, Max - 661, 723, 661))
      << "the far edges stay within int";
}

}  // namespace
}  // namespace tevix
