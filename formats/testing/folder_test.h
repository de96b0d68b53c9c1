#pragma once
// A test fixture with its own temporary folder, removed after the test,
// and the paths in it that no reader may read.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <vector>

#include <sys/stat.h>

#include "formats/files/file_safety.h"

namespace tevix {

class TFolderTest : public ::testing::Test {
 protected:
  // A name in the folder; an absolute path stays as it is.
  [[nodiscard]] QString Path(const QString& aName) const { return QDir(FDir.path()).filePath(aName); }

  void WriteBytes(const QString& aName, const QByteArray& aBytes) const {
    QFile file(Path(aName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(aBytes), aBytes.size());
  }

  [[nodiscard]] QByteArray ReadBytes(const QString& aName) const {
    QFile file(Path(aName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  // A path that names no readable settings file, and the reason readers give.
  struct TUnreadablePath {
    QString Name;
    QString Reason;
  };

  // Every kind of path that must be refused rather than read or ignored:
  // made in the folder (a pipe, a link loop, sparse files past the size
  // limit that cost no disk) or found on every system.
  [[nodiscard]] std::vector<TUnreadablePath> UnreadablePaths() const {
    const QString fifo = Path(QStringLiteral("fifo.cubesettings"));
    EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString loop = Path(QStringLiteral("loop.cubesettings"));
    EXPECT_TRUE(QFile::link(loop, loop));
    WriteBytes(QStringLiteral("plain.cubesettings"), "[settings]\r\n");
    const auto sparse = [this](const QString& aName, std::uintmax_t aSize) {
      WriteBytes(aName, "[settings]\r\nLatestPattern=1,1,1\r\n");
      std::filesystem::resize_file(QFile::encodeName(Path(aName)).toStdString(), aSize);
      return Path(aName);
    };
    return {
        {FDir.path(), QStringLiteral("Is a directory")},
        // Reading the pipe would wait for a writer forever; the device never ends.
        {fifo, QStringLiteral("is a pipe, not a plain file")},
        {QStringLiteral("/dev/zero"), QStringLiteral("is a device, not a plain file")},
        {loop, QStringLiteral("Too many levels of symbolic links")},
        {Path(QString(5000, QLatin1Char('n'))), QStringLiteral("File name too long")},
        {Path(QStringLiteral("plain.cubesettings/inside")), QStringLiteral("Not a directory")},
        {sparse(QStringLiteral("huge.cubesettings"), std::uintmax_t{2} << 30), QStringLiteral("is larger than 16 MB")},
        {sparse(QStringLiteral("just-over.cubesettings"), MaxReadFileSize + 1), QStringLiteral("is larger than 16 MB")},
    };
  }

  QTemporaryDir FDir;
};

}  // namespace tevix
