// A rule string's field on its own: what it marks while the user types,
// its tooltip, and the birth/survival notation turned into a rule string
// when the field is finished with.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "rule_field.h"

namespace tevix {
namespace {

TEST(RuleField, MarksWhatHasNoEffectAndLeavesTheTextAlone) {
  struct TCase {
    const char* Typed;
    const char* AfterEnter;
    bool Marked;             // before Enter
    const char* InToolTip;   // before Enter
  };
  const TCase cases[] = {
      {"B3/S23", "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0", false, "Rule B3/S238"},
      {"b36/s23", "0,3,1; 0,6,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0", false, "0,3,1; 0,6,1;"},
      {"B33/S3223", "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0", false, "Rule B3/S238"},
      {"B/S", "1,0,0; 1,1,0; 1,2,0; 1,3,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0", false, "Rule B/S8"},
      {"B8/S", "1,0,0; 1,1,0; 1,2,0; 1,3,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0", false, "A count of 8 has no entry"},
      {"B3/S012345678", "0,3,1", false, "A count of 8 has no entry"},
      {"B3/S2 3", "B3/S2 3", true, "\"B3/S2 3\": no effect: not three numbers"},
      {"B3/S9", "B3/S9", true, "no effect"},
      {"0,3,1; 1,5,1", "0,3,1; 1,5,1", true, "\"1,5,1\": no effect: from and to are the same"},
      {"0,3,1; 1,8,0", "0,3,1; 1,8,0", true, "A count of 8 has no entry"},
      {"0,3,1; 0,3,1", "0,3,1; 0,3,1", true, "\"0,3,1\": no effect: an earlier entry gives the same"},
      {"0,3,2", "0,3,2", true, "must be 0 and 1 or 1 and 0"},
      {"0,a,1", "0,a,1", true, "counts as 0"},
      {"0,3,1; 1,2,0", "0,3,1; 1,2,0", false, "Rule B3/S01345678"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    QLineEdit edit;
    new TRuleField(&edit);
    const QColor normal = edit.palette().color(QPalette::Text);
    QTest::keyClicks(&edit, QString::fromLatin1(c.Typed));
    EXPECT_EQ(edit.text(), c.Typed) << "typing leaves the text alone";
    EXPECT_EQ(edit.palette().color(QPalette::Text) != normal, c.Marked);
    EXPECT_TRUE(edit.toolTip().contains(QString::fromLatin1(c.InToolTip))) << edit.toolTip().toStdString();
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), c.AfterEnter);
  }
}

}  // namespace
}  // namespace tevix
