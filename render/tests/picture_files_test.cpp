// PNG and GIF files go through the one writer: a link keeps being a link
// and its target gets the picture, a pipe gets the bytes in place, and a
// file that cannot be made is reported before any frame.

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "render/testing/gif_reading.h"
#include "render/gif_writer.h"
#include "render/png_file.h"

namespace tevix {
namespace {

namespace fs = std::filesystem;

QImage Picture() {
  QImage picture(12, 8, QImage::Format_ARGB32);
  picture.fill(qRgb(0x20, 0x30, 0x40));
  picture.setPixel(3, 4, qRgb(0xFF, 0, 0));
  return picture;
}

void WriteGif(const QString& aFileName) {
  TGifWriter writer(aFileName, Picture().size());
  writer.AddFrame(Picture(), 100);
  writer.Commit();
}

std::string ReadAll(const std::string& aFileName) {
  std::ifstream file(aFileName, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

struct TWriter {
  const char* Name;
  std::function<void(const QString&)> Write;
  // Whether aFile holds the picture.
  std::function<bool(const QString&)> Holds;
};

const TWriter Writers[] = {
    {"PNG", [](const QString& aName) { SavePngFile(Picture(), aName); },
     [](const QString& aName) { return QImage(aName).convertToFormat(QImage::Format_ARGB32) == Picture(); }},
    {"GIF", WriteGif,
     [](const QString& aName) {
       const auto frames = testing::ReadGif(aName);
       return frames.size() == 1 && frames[0].Image == Picture();
     }},
};

class PictureFilesTest : public ::testing::Test {
 protected:
  std::string File(const char* aName) const { return FDir.filePath(QString::fromLatin1(aName)).toStdString(); }
  QTemporaryDir FDir;
};

TEST_F(PictureFilesTest, ALinkStaysALinkAndItsTargetGetsThePicture) {
  std::ofstream(File("old")) << "old";
  fs::create_symlink("old", File("link"));
  for (const TWriter& writer : Writers) {
    SCOPED_TRACE(writer.Name);
    writer.Write(QString::fromStdString(File("link")));
    EXPECT_TRUE(fs::is_symlink(File("link")));
    EXPECT_TRUE(writer.Holds(QString::fromStdString(File("old"))));
  }
}

TEST_F(PictureFilesTest, APipeGetsTheBytesInPlace) {
  const std::string fifo = File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const TWriter& writer : Writers) {
    SCOPED_TRACE(writer.Name);
    std::string received;
    std::thread reader([&] { received = ReadAll(fifo); });
    writer.Write(QString::fromStdString(fifo));
    reader.join();
    EXPECT_TRUE(fs::is_fifo(fifo));
    // The bytes, kept in a plain file, are the picture.
    std::ofstream(File("copy"), std::ios::binary) << received;
    EXPECT_TRUE(writer.Holds(QString::fromStdString(File("copy"))));
  }
}

TEST_F(PictureFilesTest, AFileThatCannotBeMadeIsReportedWithItsReason) {
  struct TCase {
    const char* What;
    std::function<void(const QString&)> Start;
  } const cases[] = {
      {"PNG file", [](const QString& aName) { SavePngFile(Picture(), aName); }},
      // Before the first frame.
      {"GIF file", [](const QString& aName) { TGifWriter writer(aName, QSize(8, 8)); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string name = File("missing/picture");
    try {
      c.Start(QString::fromStdString(name));
      ADD_FAILURE() << "written";
    } catch (const std::system_error& error) {
      EXPECT_EQ(error.what(), "Cannot create " + std::string(c.What) + " \"" + name + "\": No such file or directory");
    }
  }
}

}  // namespace
}  // namespace tevix
