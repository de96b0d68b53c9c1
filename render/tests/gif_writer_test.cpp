// GIF files read back with giflib: frames, delays, colours, transparency,
// and no file unless committed.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <system_error>
#include <vector>

#include "render/testing/gif_reading.h"
#include "render/gif_writer.h"

namespace tevix {
namespace {

using testing::ReadGif;

class GifWriterTest : public ::testing::Test {
 protected:
  QString File(const char* aName) const { return FDir.filePath(QString::fromLatin1(aName)); }
  QTemporaryDir FDir;
};

TEST_F(GifWriterTest, KeepsFramesDelaysAndAFewColoursExactly) {
  // Colours close together, which any reduction of the palette would merge.
  QImage first(40, 30, QImage::Format_ARGB32_Premultiplied);
  first.fill(qRgb(0x25, 0x25, 0x25));
  for (int x = 0; x < 40; ++x) first.setPixel(x, 3, qRgb(0x00, 0xFF, 0x00));
  for (int x = 0; x < 40; ++x) first.setPixel(x, 4, qRgb(0x01, 0xFE, 0x00));
  first.setPixel(5, 5, qRgb(0xE6, 0x9F, 0x00));
  for (int y = 20; y < 30; ++y)
    for (int x = 0; x < 10; ++x) first.setPixel(x, y, 0);  // transparent corner
  QImage second = first;
  second.fill(qRgb(0xFF, 0x00, 0x00));

  {
    TGifWriter writer(File("a.gif"), first.size());
    writer.AddFrame(first, 100);
    writer.AddFrame(second, 250);
    writer.AddFrame(first, 4);  // rounds to nothing
    writer.Commit();
    EXPECT_EQ(writer.FrameCount(), 3);
  }
  const auto frames = ReadGif(File("a.gif"));
  ASSERT_EQ(frames.size(), 3U);
  EXPECT_EQ(frames[0].Delay, 10);
  EXPECT_EQ(frames[1].Delay, 25);
  EXPECT_EQ(frames[2].Delay, 0);
  EXPECT_EQ(frames[0].Image, first.convertToFormat(QImage::Format_ARGB32));
  EXPECT_EQ(frames[1].Image, second.convertToFormat(QImage::Format_ARGB32));
  EXPECT_EQ(frames[2].Image, frames[0].Image);
}

TEST_F(GifWriterTest, BeyondTwoHundredAndFiftySixColoursKeepsTheCommonOnesExact) {
  // A dark picture with a large green area and 400 rare shades.
  QImage frame(40, 40, QImage::Format_ARGB32);
  frame.fill(qRgb(0, 0xFF, 0));
  for (int i = 0; i < 400; ++i) frame.setPixel(i % 40, i / 40, qRgb(i % 256, 0, i / 2));
  const QString name = File("many.gif");
  TGifWriter writer(name, frame.size());
  writer.AddFrame(frame, 100);
  writer.Commit();
  const auto frames = ReadGif(name);
  ASSERT_EQ(frames.size(), 1U);
  EXPECT_EQ(frames[0].Image.pixel(39, 39), qRgb(0, 0xFF, 0));
  int exact = 0;
  for (int i = 0; i < 400; ++i) {
    const QRgb seen = frames[0].Image.pixel(i % 40, i / 40);
    exact += seen == frame.pixel(i % 40, i / 40) ? 1 : 0;
    EXPECT_EQ(qGreen(seen), 0);  // drawn as a near shade, never as the green
  }
  EXPECT_EQ(exact, 255);
}

// The window may be resized while it records.
TEST_F(GifWriterTest, FramesOfAnotherSizeAreDrawnAtTheTopLeft) {
  QImage small(6, 4, QImage::Format_ARGB32);
  small.fill(qRgb(0, 0, 0xFF));
  QImage large(20, 20, QImage::Format_ARGB32);
  large.fill(qRgb(0xFF, 0, 0));
  TGifWriter writer(File("sizes.gif"), QSize(10, 8));
  writer.AddFrame(small, 100);
  writer.AddFrame(large, 100);
  writer.Commit();
  const auto frames = ReadGif(File("sizes.gif"));
  ASSERT_EQ(frames.size(), 2U);
  EXPECT_EQ(frames[0].Image.pixel(5, 3), qRgb(0, 0, 0xFF));
  EXPECT_EQ(frames[0].Image.pixel(6, 3), 0U);
  EXPECT_EQ(frames[0].Image.pixel(5, 4), 0U);
  EXPECT_EQ(frames[1].Image, large.copy(0, 0, 10, 8));
}

TEST_F(GifWriterTest, LeavesNoFileAndAnOldOneUnchangedUnlessCommitted) {
  const QString name = File("b.gif");
  QImage frame(8, 8, QImage::Format_ARGB32);
  frame.fill(Qt::white);
  {
    TGifWriter writer(name, frame.size());
    writer.AddFrame(frame, 100);
  }
  EXPECT_FALSE(QFile::exists(name));
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

  QFile old(name);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  {
    TGifWriter writer(name, frame.size());
    writer.AddFrame(frame, 100);
  }
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old"));
}

TEST_F(GifWriterTest, ThrowsForAFileThatCannotBeWritten) {
  EXPECT_THROW(TGifWriter(File("no/such/folder/c.gif"), QSize(8, 8)), std::system_error);
  EXPECT_THROW(TGifWriter(File("d.gif"), QSize(0, 8)), std::system_error);
}

}  // namespace
}  // namespace tevix
