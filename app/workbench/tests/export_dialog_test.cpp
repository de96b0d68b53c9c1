// Where P's and G's files go: the dialogs start in the Pictures folder (the
// home folder without one), then in the folder used last, with a name after
// the generation proposed, and the status line says where each file went.

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QInputDialog>
#include <QTimer>

#include <functional>

#include "app/workbench/gif_recorder.h"
#include "app/widgets/status_overlay.h"
#include "app/workbench/view_capture.h"
#include "app/testing/window_fixture.h"

namespace tevix {
namespace {

class ExportDialogTest : public TWindowTest {
 protected:
  void SetUp() override {
    // The user's folders live in the test's folder.
    FHome = qgetenv("HOME");
    FConfig = qgetenv("XDG_CONFIG_HOME");
    FHadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("HOME", Path(QStringLiteral("home")).toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("home"))));
    TWindowTest::SetUp();
  }
  void TearDown() override {
    TWindowTest::TearDown();
    qputenv("HOME", FHome);
    if (FHadConfig) qputenv("XDG_CONFIG_HOME", FConfig);
  }

  // Runs aStep while modal dialogs open: the count of generations gets
  // aGenerations; the file dialog is handed to aWithFileDialog, which
  // must close it.
  static void WithDialogs(const std::function<void()>& aStep, const std::function<void(QFileDialog&)>& aWithFileDialog,
                          int aGenerations = 1) {
    bool seen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        input->setIntValue(aGenerations);
        input->accept();
      } else if (auto* files = qobject_cast<QFileDialog*>(modal); files != nullptr && !seen) {
        seen = true;
        aWithFileDialog(*files);
      }
    });
    timer.start(10);
    aStep();
    EXPECT_TRUE(seen);
  }
  // Where a file dialog starts, and the name it proposes.
  static std::pair<QString, QString> StartOf(const QFileDialog& aDialog) {
    const QStringList selected = aDialog.selectedFiles();
    return {aDialog.directory().absolutePath(), selected.isEmpty() ? QString() : QFileInfo(selected[0]).fileName()};
  }
  [[nodiscard]] QString Note() const { return P().StatusOverlay().Note(); }

  QByteArray FHome;
  QByteArray FConfig;
  bool FHadConfig = false;
};

TEST_F(ExportDialogTest, PicturesGoToThePicturesFolderThenToTheLastOneWithTheGenerationInTheirName) {
  const QString home = Path(QStringLiteral("home"));
  // Without a Pictures folder the dialog starts at home.
  WithDialogs([&] { Key(Qt::Key_P); }, [&](QFileDialog& aDialog) {
    EXPECT_EQ(StartOf(aDialog), std::pair(home, QStringLiteral("tevix3d-generation-0.png")));
    aDialog.reject();
  });
  const QString pictures = Path(QStringLiteral("home/Pictures"));
  ASSERT_TRUE(QDir().mkpath(pictures));
  P().StepGeneration();
  P().StepGeneration();
  WithDialogs([&] { Key(Qt::Key_P); }, [&](QFileDialog& aDialog) {
    EXPECT_EQ(StartOf(aDialog), std::pair(pictures, QStringLiteral("tevix3d-generation-2.png")));
    static_cast<QDialog&>(aDialog).accept();
  });
  const QString saved = QDir(pictures).filePath(QStringLiteral("tevix3d-generation-2.png"));
  EXPECT_TRUE(QFileInfo(saved).isFile());
  EXPECT_EQ(Note(), QStringLiteral("Saved the picture as ") + QDir::toNativeSeparators(saved));

  // Saved elsewhere, the next dialog starts there; a name typed without
  // its suffix gets it.
  const QString elsewhere = Path(QStringLiteral("elsewhere"));
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  WithDialogs([&] { Key(Qt::Key_P); }, [&](QFileDialog& aDialog) {
    aDialog.selectFile(QDir(elsewhere).filePath(QStringLiteral("mine")));
    static_cast<QDialog&>(aDialog).accept();
  });
  EXPECT_EQ(Note(), QStringLiteral("Saved the picture as ") +
                        QDir::toNativeSeparators(QDir(elsewhere).filePath(QStringLiteral("mine.png"))));
  WithDialogs([&] { Key(Qt::Key_P); }, [&](QFileDialog& aDialog) {
    EXPECT_EQ(StartOf(aDialog), std::pair(elsewhere, QStringLiteral("tevix3d-generation-2.png")));
    aDialog.reject();
  });
}

TEST_F(ExportDialogTest, AnimationsAreNamedAfterTheirFirstGenerationAndTold) {
  const QString pictures = Path(QStringLiteral("home/Pictures"));
  ASSERT_TRUE(QDir().mkpath(pictures));
  P().StepGeneration();
  WithDialogs([&] { Key(Qt::Key_G); }, [&](QFileDialog& aDialog) {
    EXPECT_EQ(StartOf(aDialog), std::pair(pictures, QStringLiteral("tevix3d-generation-1.gif")));
    static_cast<QDialog&>(aDialog).accept();
  });
  QTRY_VERIFY(!P().Recorder().Recording());
  const QString saved = QDir(pictures).filePath(QStringLiteral("tevix3d-generation-1.gif"));
  EXPECT_TRUE(QFileInfo(saved).isFile());
  EXPECT_EQ(Note(), QStringLiteral("Saved the animation as ") + QDir::toNativeSeparators(saved));
}

}  // namespace
}  // namespace tevix
