// A rule's field on its own, against a model of the rules that run: what it
// marks while the user types and what its tooltip says, what Enter, leaving
// the field and Escape hand on, and what a typed text changes.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <string_view>
#include <vector>

#include "app/document/cube_model.h"
#include "app/widgets/rule_field.h"
#include "engine/rules/rule_number.h"
#include "engine/cube/start_up.h"

namespace tevix {
namespace {

// The start-up rules, running as they do at start-up unless aUseCount8.
void ShowStartUpRules(TCubeModel& aModel, bool aUseCount8) {
  TCubeRules rules;
  rules.Green = RuleNumberOfString(StartUpRuleGreen);
  rules.Red = RuleNumberOfString(StartUpRuleRed);
  rules.UseRedRule = true;
  rules.UseCount8 = aUseCount8;
  aModel.SetRules(QString::fromUtf8(StartUpRuleGreen), QString::fromUtf8(StartUpRuleRed), rules);
}

struct TField {
  explicit TField(bool aUseCount8 = false) {
    ShowStartUpRules(Model, aUseCount8);
    Edit.setText(QString::fromUtf8(StartUpRuleGreen));
    Field = new TRuleField(&Edit, Model, false);
    Normal = Edit.palette().color(QPalette::Text);
  }
  [[nodiscard]] bool Marked() const { return Edit.palette().color(QPalette::Text) != Normal; }
  void Type(const QString& aText) {
    Edit.selectAll();
    QTest::keyClick(&Edit, Qt::Key_Backspace);
    QTest::keyClicks(&Edit, aText);
  }

  TCubeModel Model;
  QLineEdit Edit;
  TRuleField* Field = nullptr;
  QColor Normal;
};

TEST(RuleField, OnlyTextThatDoesNotParseIsMarkedAndTheTooltipTellsWhatRunsAndWhatEnterDoes) {
  struct TCase {
    std::string_view Typed;
    bool UseCount8;
    bool Marked;
    std::vector<const char*> InToolTip;
    std::vector<const char*> NotInToolTip;
  };
  const TCase cases[] = {
      {StartUpRuleGreen, false, false,
       {"Runs as B3/S2358", "entry 5, \"1,5,1\": from and to are the same",
        "entry 8, \"1,8,0\": a count of 8 takes effect only with \"count 8\" on", "key 8 switches it on"},
       {"Enter:", "Not applied"}},
      {StartUpRuleGreen, true, false, {"Runs as B3/S235", "\"1,5,1\""}, {"\"1,8,0\"", "key 8", "Enter:"}},
      {"B3/S23", false, false, {"Runs as B3/S2358", "Enter: B3/S23, and count 8 on"}, {"Not applied"}},
      {"B3/S23", true, false, {"Runs as B3/S235", "Enter: B3/S23\n"}, {"count 8 on"}},
      {"b36/s23", false, false, {"Enter: B36/S23, and count 8 on"}, {}},
      {"B33/S3223", false, false, {"Enter: B3/S23, and count 8 on"}, {}},
      {"B/S", false, false, {"Enter: B/S, and count 8 on"}, {}},
      {"B8/S", false, false, {"Enter: B8/S, and count 8 on"}, {}},
      {"B3/S012345678", false, false, {"Enter: B3/S012345678"}, {"count 8 on"}},
      {"B012345678/S012345678", false, false, {"Enter: B012345678/S012345678, and count 8 on"}, {}},
      {"0,3,1; 1,2,0", false, false, {"Enter: B3/S01345678"}, {"count 8 on"}},
      {"", false, false, {"Enter: B/S012345678"}, {}},
      {"0,3,1; 0,3,1", false, false, {"entry 2, \"0,3,1\": an earlier entry gives the same"}, {}},
      {"0,3,2", false, false, {"entry 1, \"0,3,2\": from and to must be 0 and 1"}, {}},
      {"0,9,1", false, false, {"entry 1, \"0,9,1\": no cell has that count"}, {}},
      {"hello", false, true,
       {"Runs as B3/S2358", "Not applied: entry 1, \"hello\": not three whole numbers", "Esc puts back"},
       {"Enter:"}},
      {"0,a,1", false, true, {"Not applied: entry 1, \"0,a,1\": not three whole numbers"}, {}},
      {"0,3,1 1,2,0", false, true, {"Not applied: entry 1, \"0,3,1 1,2,0\""}, {}},
      {"B3/S2 3", false, true, {"Not applied: B3/S2 3: \" \" is not a count from 0 to 8"}, {}},
      {"B3/S9", false, true, {"Not applied: B3/S9: \"9\" is not a count from 0 to 8"}, {}},
      {"B3S23", false, true, {"Not applied: B3S23: no \"/\""}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Typed) + (c.UseCount8 ? " with count 8" : ""));
    TField field(c.UseCount8);
    const QString typed = QString::fromLatin1(c.Typed.data(), static_cast<qsizetype>(c.Typed.size()));
    field.Type(typed);
    EXPECT_EQ(field.Edit.text(), typed) << "typing leaves the text alone";
    EXPECT_EQ(field.Marked(), c.Marked);
    if (c.Marked) {
      EXPECT_EQ(field.Edit.palette().color(QPalette::Text), TRuleField::ErrorColour());
    }
    const QString tip = field.Edit.toolTip() + QLatin1Char('\n');
    for (const char* part : c.InToolTip) EXPECT_TRUE(tip.contains(QString::fromLatin1(part))) << tip.toStdString();
    for (const char* part : c.NotInToolTip) EXPECT_FALSE(tip.contains(QString::fromLatin1(part))) << tip.toStdString();
  }
}

TEST(RuleField, EnterHandsOnATextThatParsesAndGivesTheKeysBackEscapePutsBackTheRuleThatRuns) {
  TField field;
  QSignalSpy entered(field.Field, &TRuleField::RuleEntered);
  QSignalSpy refused(field.Field, &TRuleField::RuleRefused);
  QSignalSpy keys(field.Field, &TRuleField::KeysReturned);

  field.Type(QStringLiteral("hello"));
  QTest::keyClick(&field.Edit, Qt::Key_Return);
  EXPECT_EQ(entered.count(), 0);
  ASSERT_EQ(refused.count(), 1);
  EXPECT_EQ(refused.front(), (QVariantList{false, QStringLiteral("entry 1, \"hello\": not three whole numbers")}));
  EXPECT_EQ(keys.count(), 0) << "the keys stay in the field to mend the text";
  EXPECT_EQ(field.Edit.text(), "hello");

  QTest::keyClick(&field.Edit, Qt::Key_Escape);
  EXPECT_EQ(field.Edit.text(), QString::fromUtf8(StartUpRuleGreen));
  EXPECT_FALSE(field.Marked());
  EXPECT_EQ(keys.count(), 1);
  EXPECT_EQ(entered.count(), 0);

  field.Type(QStringLiteral("B3/S23"));
  QTest::keyClick(&field.Edit, Qt::Key_Return);
  ASSERT_EQ(entered.count(), 1);
  EXPECT_EQ(entered.front(), (QVariantList{false, QStringLiteral("B3/S23")}));
  EXPECT_EQ(keys.count(), 2);

  // Leaving the field hands the text on too, but gives no keys back: they
  // went where the user took them.
  field.Type(QStringLiteral("0,2,1"));
  emit field.Edit.editingFinished();
  ASSERT_EQ(entered.count(), 2);
  EXPECT_EQ(entered.back(), (QVariantList{false, QStringLiteral("0,2,1")}));
  EXPECT_EQ(keys.count(), 2);
}

TEST(RuleField, ATypedTextChangesTheRuleStringAndCount8AsLifeMeansIt) {
  const QString life = QStringLiteral("0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0");
  struct TCase {
    const char* Typed;
    bool UseCount8;
    QString RuleString;
    bool SwitchesCount8On;
    const char* Error;
  };
  const TCase cases[] = {
      {"B3/S23", false, life, true, ""},
      {" b3/s23 ", false, life, true, ""},
      {"B33/S3223", false, life, true, ""},
      {"B3/S23", true, life, false, ""},
      {"B3/S238", false, "0,3,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0", false, ""},
      {"B36/S23", false, "0,3,1; 0,6,1; 1,0,0; 1,1,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0", true, ""},
      {"B/S", false, "1,0,0; 1,1,0; 1,2,0; 1,3,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 1,8,0", true, ""},
      {"B/S012345678", false, "", false, ""},
      {"B8/S8", false, "1,0,0; 1,1,0; 1,2,0; 1,3,0; 1,4,0; 1,5,0; 1,6,0; 1,7,0; 0,8,1", true, ""},
      {"B012345678/S012345678", false, "0,0,1; 0,1,1; 0,2,1; 0,3,1; 0,4,1; 0,5,1; 0,6,1; 0,7,1; 0,8,1", true, ""},
      {"0,3,1; 1,5,1", false, "0,3,1; 1,5,1", false, ""},
      {"0,3,1; 1,8,0", false, "0,3,1; 1,8,0", false, ""},
      {"", false, "", false, ""},
      {"hello", false, "", false, "entry 1, \"hello\": not three whole numbers"},
      {"B3/S2x", true, "", false, "B3/S2x: \"x\" is not a count from 0 to 8"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    const TRuleChange change = RuleChangeOf(QString::fromLatin1(c.Typed), c.UseCount8);
    EXPECT_EQ(change.Error, c.Error);
    EXPECT_EQ(change.RuleString, c.RuleString);
    EXPECT_EQ(change.SwitchesCount8On, c.SwitchesCount8On);
  }
}

}  // namespace
}  // namespace tevix
