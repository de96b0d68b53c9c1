#pragma once
// A test fixture with its own temporary folder, removed after the test.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

  QTemporaryDir FDir;
};

}  // namespace tevix
