// tevix3d-cli gif and paint --net-cell-size, run in this process: the
// frames, their delays and the first frame against the PNG of the same cube.

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "render/testing/gif_reading.h"
#include "cli/start_options.h"

namespace tevix::cli {
namespace {

int Execute(const TCommand& aCommand, const std::vector<std::string>& anArgs) {
  const std::vector<std::string_view> views(anArgs.begin(), anArgs.end());
  std::ostringstream out;
  return aCommand.Run(views, out);
}

class GifCommandTest : public ::testing::Test {
 protected:
  std::string File(const char* aName) const { return FDir.filePath(QString::fromLatin1(aName)).toStdString(); }
  QTemporaryDir FDir;
};

TEST_F(GifCommandTest, FirstFrameIsThePaintedPictureAndOneFrameFollowsEachStep) {
  struct TCase {
    const char* Name;
    std::vector<std::string> GifPicture;
    std::vector<std::string> PaintPicture;
    int Width;
    int Height;
  } const cases[] = {
      {"readable net", {"--net", "128x96"}, {"--net-cell-size", "8"}, 128, 96},
      {"readable net of cells 50", {"--net", "800x600"}, {"--net-cell-size", "50"}, 800, 600},
      {"face", {"--face", "2", "--size", "512"}, {"--face", "2", "--size", "512"}, 512, 512},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> gif{"--generations", "3", "--undo", "1", "--delay", "70", "--out", File("run.gif")};
    gif.insert(gif.end(), c.GifPicture.begin(), c.GifPicture.end());
    ASSERT_EQ(Execute(GifCommand, gif), 0);
    std::vector<std::string> paint{"--png", File("start.png")};
    paint.insert(paint.end(), c.PaintPicture.begin(), c.PaintPicture.end());
    ASSERT_EQ(Execute(PaintCommand, paint), 0);

    const auto frames = testing::ReadGif(QString::fromStdString(File("run.gif")));
    ASSERT_EQ(frames.size(), 5U);  // the start, 3 generations, 1 undo
    for (const auto& frame : frames) {
      EXPECT_EQ(frame.Delay, 7);
      EXPECT_EQ(frame.Image.size(), QSize(c.Width, c.Height));
    }
    const QImage png = QImage(QString::fromStdString(File("start.png"))).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(frames[0].Image, png);
    EXPECT_NE(frames[1].Image, frames[0].Image);
  }
}

TEST_F(GifCommandTest, RejectsBadPictureOptions) {
  const std::vector<std::vector<std::string>> cases{
      {"--out", File("x.gif")},                                            // no picture
      {"--net", "800x600", "--face", "1", "--out", File("x.gif")},         // two pictures
      {"--net", "800x600"},                                                // no file
      {"--net", "800x600", "--delay", "-1", "--out", File("x.gif")},       // bad delay
      {"--net-cell-size", "7", "--out", File("x.gif")},                    // cells too small
  };
  for (const auto& args : cases) EXPECT_THROW(Execute(GifCommand, args), TUsageError) << args[0];
  EXPECT_THROW(Execute(PaintCommand, {"--net-cell-size", "1025", "--png", File("x.png")}), TUsageError);
}

}  // namespace
}  // namespace tevix::cli
