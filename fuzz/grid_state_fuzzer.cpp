// The compact text of both layers of every cell: GridState in settings and
// session files. Read at size 4 and at the size whose cells its digits
// spell out, alone and as the value in a settings file.
// Properties: the reader accepts exactly the texts of base64 digits and
// counts in braces that spell out as many digits as the size takes, the
// same each time; a refusal names a character of the text, when it names
// one; a text that reads spells out the digits of the text written for its
// grid, which reads back as that grid and is never longer than any text of
// its digits written with counts for runs of 5 or more; a settings file holding the
// text reads the same grid, or refuses it, and one written with the grid
// reads it back; the heap stays within a small multiple of the text and the
// grid.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include <QByteArray>
#include <QString>

#include "engine/grid/grid_encoding.h"
#include "formats/patterns/grid_text.h"
#include "formats/settings/mem_ini_file.h"
#include "formats/settings/settings_file.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tevix;

bool IsBase64(char aChar) {
  return (aChar >= 'A' && aChar <= 'Z') || (aChar >= 'a' && aChar <= 'z') || (aChar >= '0' && aChar <= '9') ||
         aChar == '+' || aChar == '/';
}

// The digits a text spells out, worked out apart from the reader; nothing
// for a text that is no list of digits and counts, or spells out more than
// aMost digits.
std::optional<std::string> SpeltOut(std::string_view aText, std::size_t aMost) {
  std::string digits;
  for (std::size_t i = 0; i < aText.size(); ++i) {
    if (IsBase64(aText[i])) {
      digits += aText[i];
    } else if (aText[i] == '{' && !digits.empty()) {
      const std::size_t close = aText.find('}', i);
      if (close == std::string_view::npos || close == i + 1 || close - i - 1 > 9 || aText[i + 1] == '0') return std::nullopt;
      std::size_t count = 0;
      for (std::size_t j = i + 1; j < close; ++j) {
        if (aText[j] < '0' || aText[j] > '9') return std::nullopt;
        count = count * 10 + static_cast<std::size_t>(aText[j] - '0');
      }
      if (digits.size() - 1 + count > aMost) return std::nullopt;
      digits.append(count - 1, digits.back());
      i = close;
    } else {
      return std::nullopt;
    }
    if (digits.size() > aMost) return std::nullopt;
  }
  return digits;
}

std::size_t DigitsOfSize(int aSize) { return EncodingSize(aSize) / 3 * 4; }

// The size whose cells take aDigits digits: 2 N^2.
std::optional<int> SizeOfDigits(std::size_t aDigits) {
  const auto size = static_cast<int>(std::lround(std::sqrt(static_cast<double>(aDigits) / 2)));
  if (!IsValidCubeSize(size) || DigitsOfSize(size) != aDigits) return std::nullopt;
  return size;
}

// The shortest text of some digits: a run of 5 or more as a count.
std::size_t ShortestLength(const std::string& aDigits) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < aDigits.size();) {
    std::size_t run = 1;
    while (i + run < aDigits.size() && aDigits[i + run] == aDigits[i]) ++run;
    length += run >= 5 ? 3 + std::to_string(run).size() : run;
    i += run;
  }
  return length;
}

struct TOutcome {
  std::optional<TCubeGrid> Grid;
  std::string Error;
};

TOutcome Read(std::string_view aText, int aSize) {
  try {
    return {GridFromCompactText(aText, aSize), {}};
  } catch (const std::invalid_argument& error) {
    return {std::nullopt, error.what()};
  }
}

// The character a refusal names, or 0.
std::size_t CharacterNamed(const std::string& aMessage) {
  const std::size_t at = aMessage.find(" at character ");
  return at == std::string::npos ? 0 : std::stoul(aMessage.substr(at + 14));
}

std::optional<TCubeGrid> ReadSettingsGrid(const QByteArray& aFile) {
  try {
    const TCubeSettings settings = ReadSettings(TMemIniFile::FromBytes(QStringLiteral("fuzz.cubesettings"), aFile), {});
    TEVIX_CHECK(settings.Grid.has_value());
    return settings.Grid;
  } catch (const EFileError&) {
    return std::nullopt;
  }
}

void Check(std::string_view aText, int aSize, const std::optional<std::string>& aDigits) {
  const std::size_t gridBytes = TCubeGrid(aSize).Bytes();
  const fuzz::TPeakMemory peak;
  const TOutcome outcome = Read(aText, aSize);
  // The digits, the bytes they stand for and the grid: four times the grid.
  fuzz::CheckPeak(peak, 2, aText.size(), gridBytes, 4);

  const TOutcome again = Read(aText, aSize);
  TEVIX_CHECK(again.Grid == outcome.Grid && again.Error == outcome.Error);
  TEVIX_CHECK(outcome.Grid.has_value() == (aDigits && aDigits->size() == DigitsOfSize(aSize)));
  if (!outcome.Grid) {
    const std::size_t character = CharacterNamed(outcome.Error);
    TEVIX_CHECK(outcome.Error.find(" at character ") == std::string::npos ||
                (character >= 1 && character <= aText.size()));
    return;
  }
  const std::string written = CompactGridText(*outcome.Grid);
  TEVIX_CHECK(SpeltOut(written, DigitsOfSize(aSize)) == aDigits);
  TEVIX_CHECK(written.size() <= ShortestLength(*aDigits));
  TEVIX_CHECK(GridFromCompactText(written, aSize) == *outcome.Grid);
}

void CheckSettings(std::string_view aText, int aSize) {
  // Where an INI line carries the text as it is.
  for (const char c : aText)
    if (static_cast<unsigned char>(c) <= 32 || c == '"') return;
  const QByteArray file = "[settings]\r\nCubeSize=" + QByteArray::number(aSize) + "\r\nGridState=" +
                          QByteArray(aText.data(), static_cast<qsizetype>(aText.size())) + "\r\n";
  const std::optional<TCubeGrid> read = ReadSettingsGrid(file);
  const TOutcome direct = Read(aText, aSize);
  // Bytes that are no UTF-8 come back as U+FFFD: refused either way.
  TEVIX_CHECK(read == direct.Grid);
  if (!read) return;
  TCubeSettings settings;
  settings.CubeSize = aSize;
  settings.Grid = *read;
  TMemIniFile written = TMemIniFile::Blank(QStringLiteral("fuzz.cubesettings"));
  WriteSettings(written, settings);
  TEVIX_CHECK(ReadSettingsGrid(written.Bytes()) == read);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::string_view text = fuzz::AsText(aData, aSize);
  const std::optional<std::string> digits = SpeltOut(text, DigitsOfSize(MaxCubeSize));
  const std::optional<int> fitting = digits ? SizeOfDigits(digits->size()) : std::nullopt;
  Check(text, DefaultCubeSize, digits);
  if (fitting && *fitting != DefaultCubeSize) Check(text, *fitting, digits);
  // The settings file reads GridState at other sizes than 4 only.
  CheckSettings(text, fitting && *fitting != DefaultCubeSize ? *fitting : 6);
  return 0;
}
