#include "app/widgets/pace_boxes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

#include "app/document/generation_pace.h"

namespace tevix {

namespace {

using TPace = TGenerationPace;

// A whole number of digits only, or nothing for anything else.
std::optional<qint64> Digits(const QString& aText) {
  const QString text = aText.trimmed();
  if (text.isEmpty() || text.size() > 9) return std::nullopt;
  for (const QChar c : text)
    if (!c.isDigit()) return std::nullopt;
  return text.toLongLong();
}

}  // namespace

TRateBox::TRateBox(QWidget* aParent) : QSpinBox(aParent) {
  setRange(TPace::DecRate, TPace::FastestRate);
  setValue(TPace::DecRate);
}

void TRateBox::stepBy(int aSteps) {
  int rate = value();
  for (; aSteps > 0; --aSteps) rate = TPace::FasterRate(rate);
  for (; aSteps < 0; ++aSteps) rate = TPace::SlowerRate(rate);
  setValue(rate);
  selectAll();
}

QAbstractSpinBox::StepEnabled TRateBox::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (value() > minimum()) enabled |= StepDownEnabled;
  if (value() < maximum()) enabled |= StepUpEnabled;
  return enabled;
}

QString TRateBox::textFromValue(int aValue) const { return TPace::RateText(aValue); }

int TRateBox::valueFromText(const QString& aText) const {
  const QString text = aText.trimmed().toLower();
  if (text == TPace::RateText(TPace::DecRate)) return TPace::DecRate;
  if (text == TPace::RateText(TPace::FastestRate)) return TPace::FastestRate;
  const auto number = Digits(text);
  return number ? static_cast<int>(std::clamp<qint64>(*number, 1, TPace::HighestRate)) : value();
}

QValidator::State TRateBox::validate(QString& aText, int& /*aPosition*/) const {
  const QString text = aText.trimmed().toLower();
  if (text.isEmpty()) return QValidator::Intermediate;
  for (const int special : {TPace::DecRate, TPace::FastestRate}) {
    const QString word = TPace::RateText(special);
    if (text == word) return QValidator::Acceptable;
    if (word.startsWith(text)) return QValidator::Intermediate;
  }
  const auto number = Digits(text);
  if (!number) return QValidator::Invalid;
  if (*number >= 1 && *number <= TPace::HighestRate) return QValidator::Acceptable;
  return *number == 0 ? QValidator::Intermediate : QValidator::Invalid;
}

TStepBox::TStepBox(QWidget* aParent) : QSpinBox(aParent) {
  setRange(0, TPace::MostStepExponent);
  setValue(0);
}

QString TStepBox::textFromValue(int aValue) const { return QString::number(std::uint64_t{1} << aValue); }

int TStepBox::valueFromText(const QString& aText) const {
  const auto number = Digits(aText);
  if (!number || *number < 1) return value();
  // The power of two at or below the number typed.
  return std::min(static_cast<int>(std::bit_width(static_cast<std::uint64_t>(*number))) - 1, TPace::MostStepExponent);
}

QValidator::State TStepBox::validate(QString& aText, int& /*aPosition*/) const {
  if (aText.trimmed().isEmpty()) return QValidator::Intermediate;
  const auto number = Digits(aText);
  if (!number) return QValidator::Invalid;
  if (*number < 1 || *number > (qint64{1} << TPace::MostStepExponent)) return QValidator::Intermediate;
  return std::has_single_bit(static_cast<std::uint64_t>(*number)) ? QValidator::Acceptable
                                                                   : QValidator::Intermediate;
}

}  // namespace tevix
