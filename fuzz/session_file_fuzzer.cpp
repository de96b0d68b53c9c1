// Session files, as the window reads one at start (the INI reader, then the
// settings and the session's own keys), from bytes in memory: the file
// around them is the INI harness's.
// Properties: the session reads or is refused, the same each time, and
// whether the bytes come in one piece or in small ones; a session that
// reads, written again, reads back as the same cube, rules, options and
// count, and writing that once more gives the same bytes; a refusal names
// the file; the heap stays within a small multiple of the file and its
// cube.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <QByteArray>
#include <QString>

#include "formats/settings/mem_ini_file.h"
#include "formats/settings/session_file.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tevix;

const QString FileName = QStringLiteral("fuzz.session");

struct TOutcome {
  std::optional<TCubeSnapshot> Snapshot;
  std::string Error;
};

TOutcome Read(QByteArrayView aBytes, qsizetype aPieceSize) {
  try {
    return {ReadSession(TMemIniFile::FromBytes(FileName, aBytes, QStringLiteral("."), aPieceSize)), {}};
  } catch (const EFileError& error) {
    return {std::nullopt, error.what()};
  }
}

QByteArray Written(const TCubeSnapshot& aSnapshot) {
  TMemIniFile ini = TMemIniFile::Blank(FileName, QStringLiteral("."));
  WriteSession(ini, aSnapshot);
  return ini.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const QByteArrayView bytes(aData, static_cast<qsizetype>(aSize));
  const fuzz::TPeakMemory peak;
  const TOutcome outcome = Read(bytes, TMemIniFile::PieceSize);
  // The cells as the compact text, its digits, its bytes, the grid read
  // and the snapshot's copy.
  fuzz::CheckPeak(peak, 8, aSize, outcome.Snapshot ? outcome.Snapshot->Grid.Bytes() : 0, 6);

  const qsizetype pieceSize = aSize > 0 ? 4 + aData[0] % 32 : 4;
  const TOutcome pieces = Read(bytes, pieceSize);
  TEVIX_CHECK(pieces.Snapshot == outcome.Snapshot && pieces.Error == outcome.Error);
  if (!outcome.Snapshot) {
    TEVIX_CHECK(outcome.Error.find("\"fuzz.session\"") != std::string::npos);
    return 0;
  }
  const QByteArray written = Written(*outcome.Snapshot);
  const TOutcome back = Read(written, TMemIniFile::PieceSize);
  TEVIX_CHECK(back.Snapshot == outcome.Snapshot);
  TEVIX_CHECK(Written(*back.Snapshot) == written);
  return 0;
}
