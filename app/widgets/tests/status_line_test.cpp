// The status line never cuts its text: a line too long for the view wraps
// between its parts or words, never between an option and its value, and
// the box grows to hold the rows.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QWidget>

#include "app/widgets/status_overlay.h"

namespace tevix {
namespace {

QStringList LineWords(const QString& aText) {
  return aText.split(QRegularExpression(QStringLiteral("[ \u00B7]+")), Qt::SkipEmptyParts);
}

TEST(StatusLine, WrapsEveryWordOnceAndKeepsAnOptionWithItsValue) {
  const QString line = QStringLiteral(
      "Cube size 1024 \u00B7 Generation 123456 \u00B7 green 1 \u00B7 red 0 \u00B7 filled with --random 0.3 --seed "
      "123456789 \u00B7 period 2, each generation the one before reflected, since generation 17");
  const QFontMetrics metrics{QFont()};
  for (const int width : {1, 80, 200, 400, 100000}) {
    SCOPED_TRACE(width);
    const QStringList rows = TStatusOverlay::Wrapped(line, metrics, width);
    EXPECT_EQ(LineWords(rows.join(QLatin1Char(' '))), LineWords(line));
    EXPECT_TRUE(rows.join(QLatin1Char('\n')).contains(QStringLiteral("--seed 123456789")));
    // A row wider than asked holds one word, or an option and its value.
    for (const QString& row : rows) {
      if (metrics.horizontalAdvance(row) <= width) continue;
      EXPECT_TRUE(!row.contains(QLatin1Char(' ')) || (row.startsWith(QStringLiteral("--")) && row.count(' ') == 1))
          << row.toStdString();
    }
  }
  EXPECT_EQ(TStatusOverlay::Wrapped(line, metrics, 100000), QStringList{line});
}

TEST(StatusLine, TheBoxGrowsToHoldEveryRowWithinTheView) {
  QWidget view;
  view.resize(220, 400);
  TStatusOverlay line(&view);
  const QString note = QStringLiteral("Pasted 5 cells at face 2, row 1, column 1; its rule B3/S23 is not applied (the "
                                      "green rule runs); press U to run it in Life mode");
  line.SetNote(note);
  const QStringList rows = line.Rows();
  EXPECT_GT(rows.size(), 3);
  EXPECT_FALSE(rows.join(QString()).contains(QChar(0x2026))) << "no ellipsis";
  EXPECT_TRUE(LineWords(rows.join(QLatin1Char(' '))).join(QLatin1Char(' ')).contains(LineWords(note).join(QLatin1Char(' '))));
  EXPECT_LE(line.geometry().right(), view.width());
  EXPECT_GE(line.height(), static_cast<int>(rows.size()) * QFontMetrics(line.font()).height());
}

}  // namespace
}  // namespace tevix
