// Pictures and animations of the views: the PNG written whole, the folder
// remembered, the recorder's frames and its cancel.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <system_error>

#include "render/testing/gif_reading.h"
#include "app/workbench/gif_recorder.h"
#include "app/workbench/picture_export.h"

namespace tevix {
namespace {

// A picture that tells the generation it shows.
QImage Frame(int aGeneration) {
  QImage frame(60, 40, QImage::Format_ARGB32_Premultiplied);
  frame.fill(Qt::black);
  for (int x = 0; x <= aGeneration % 60; ++x) frame.setPixel(x, 5, qRgb(0, 0xFF, 0));
  return frame;
}

class ExportTest : public ::testing::Test {
 protected:
  QString File(const char* aName) const { return FDir.filePath(QString::fromLatin1(aName)); }
  [[nodiscard]] QStringList FilesLeft() const {
    return QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  QTemporaryDir FDir;
};

TEST_F(ExportTest, PngIsWrittenWholeAndItsFolderRemembered) {
  TPictureExport exporter;
  const QImage picture = Frame(7);
  exporter.SavePng(picture, File("view.png"));
  EXPECT_EQ(QImage(File("view.png")).convertToFormat(picture.format()), picture);
  EXPECT_EQ(exporter.LastFolder(), QDir(FDir.path()).absolutePath());

  try {
    exporter.SavePng(picture, File("missing/view.png"));
    ADD_FAILURE() << "saved";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.what(),
              "Cannot create PNG file \"" + File("missing/view.png").toStdString() + "\": No such file or directory");
  }
  EXPECT_EQ(exporter.LastFolder(), QDir(FDir.path()).absolutePath());
  EXPECT_EQ(FilesLeft(), QStringList{"view.png"});
}

struct TRecording {
  int Generation = 0;
  int Finished = 0;
  int Cancelled = 0;
  QStringList Failures;
};

// Runs a recording of aGenerations generations to its end; aCancelAt > 0
// cancels when that many frames are written.
TRecording Record(const QString& aFileName, int aGenerations, int aCancelAt = 0) {
  TRecording result;
  TGifRecorder recorder([&] { return Frame(result.Generation); }, [&] { ++result.Generation; });
  QEventLoop loop;
  QObject::connect(&recorder, &TGifRecorder::Finished, [&] { ++result.Finished; loop.quit(); });
  QObject::connect(&recorder, &TGifRecorder::Cancelled, [&] { ++result.Cancelled; loop.quit(); });
  QObject::connect(&recorder, &TGifRecorder::Failed, [&](const QString& aMessage) { result.Failures << aMessage; loop.quit(); });
  QObject::connect(&recorder, &TGifRecorder::Progress, [&](int aDone, int) {
    if (aDone == aCancelAt) recorder.Cancel();
  });
  recorder.Start(aFileName, aGenerations, 40);
  if (recorder.Recording()) loop.exec();
  return result;
}

TEST_F(ExportTest, RecorderWritesTheStartAndEveryGeneration) {
  for (const int generations : {0, 1, 12}) {
    SCOPED_TRACE(generations);
    const TRecording recording = Record(File("run.gif"), generations);
    EXPECT_EQ(recording.Finished, 1);
    EXPECT_EQ(recording.Generation, generations);
    const auto frames = testing::ReadGif(File("run.gif"));
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(generations + 1));
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].Delay, 4);
      EXPECT_EQ(frames[i].Image, Frame(static_cast<int>(i)).convertToFormat(QImage::Format_ARGB32));
    }
  }
}

TEST_F(ExportTest, CancelLeavesNoFileAndAnOlderOneAsItWas) {
  const TRecording cancelled = Record(File("run.gif"), 50, 3);
  EXPECT_EQ(cancelled.Cancelled, 1);
  EXPECT_EQ(cancelled.Finished, 0);
  EXPECT_LT(cancelled.Generation, 50);
  EXPECT_TRUE(FilesLeft().isEmpty());

  QFile old(File("old.gif"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("older");
  old.close();
  Record(File("old.gif"), 50, 1);  // cancelled right after the first frame
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("older"));
  EXPECT_EQ(FilesLeft(), QStringList{"old.gif"});
}

TEST_F(ExportTest, RecorderThrowsForAFileItCannotOpen) {
  int frames = 0;
  TGifRecorder recorder([&] { return Frame(frames++); }, [] {});
  EXPECT_THROW(recorder.Start(File("missing/run.gif"), 5, 100), std::system_error);
  EXPECT_FALSE(recorder.Recording());
  // Told before any frame is rendered, with the reason.
  EXPECT_EQ(frames, 0);
  try {
    recorder.Start(FDir.path(), 5, 100);
    ADD_FAILURE() << "started";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.what(), "Cannot create GIF file \"" + FDir.path().toStdString() + "\": Is a directory");
  }
}

}  // namespace
}  // namespace tevix
