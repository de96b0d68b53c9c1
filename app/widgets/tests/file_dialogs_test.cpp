// The window's file dialogs: icons and types told without reading a file,
// so folders like /proc list without blocking, and a save that would replace
// a file asks first.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "app/widgets/file_dialogs.h"
#include "formats/testing/folder_test.h"
#include "app/window/main_window.h"
#include "formats/settings/mem_ini_file.h"
#include "app/testing/window_probe.h"

namespace tevix {
namespace {

const QByteArray PngBytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89", 33);

using NameOnlyIconsTest = TFolderTest;

TEST_F(NameOnlyIconsTest, TypesComeFromTheNameNeverFromTheContents) {
  WriteBytes(QStringLiteral("picture"), PngBytes);  // a PNG file without an extension
  WriteBytes(QStringLiteral("named.png"), "not a picture at all");
  const QString fifo = Path(QStringLiteral("pipe"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // Qt's own provider reads the file: the fixture shows what is avoided.
  ASSERT_EQ(QAbstractFileIconProvider().type(QFileInfo(Path(QStringLiteral("picture")))), QStringLiteral("PNG image"));

  const TNameOnlyIconProvider& icons = NameOnlyIcons();
  const struct {
    const char* Name;
    QString Type;
  } cases[] = {
      {"picture", QStringLiteral("File")},
      {"named.png", QStringLiteral("PNG image")},
      {"pipe", QStringLiteral("Special file")},
      {".", QStringLiteral("Folder")},
  };
  for (const auto& c : cases) {
    const QFileInfo info(Path(QString::fromLatin1(c.Name)));
    EXPECT_EQ(icons.type(info), c.Type) << c.Name;
    EXPECT_FALSE(icons.icon(info).isNull()) << c.Name;
  }
}

// Fails the test by ending the process when the main thread does not come
// back in time: a blocked read cannot be interrupted.
class TWatchdog {
 public:
  explicit TWatchdog(const char* aWhat) : FWhat(aWhat) {
    FThread = std::thread([this] {
      std::unique_lock lock(FMutex);
      if (!FDone.wait_for(lock, std::chrono::seconds(30), [this] { return FFinished; })) {
        std::fprintf(stderr, "blocked: %s\n", FWhat);
        std::_Exit(3);
      }
    });
  }
  ~TWatchdog() {
    {
      const std::lock_guard lock(FMutex);
      FFinished = true;
    }
    FDone.notify_one();
    FThread.join();
  }

 private:
  const char* FWhat;
  std::mutex FMutex;
  std::condition_variable FDone;
  bool FFinished = false;
  std::thread FThread;
};

// Each folder listed in full, every entry's icon and type asked for, and
// typed into the name box as a user would.
TEST(FileDialogs, SystemFoldersListWithoutBlocking) {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  PrepareFileDialog(dialog);
  dialog.show();
  auto* model = dialog.findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  for (const char* folder : {"/proc", "/dev"}) {
    const TWatchdog watchdog(folder);
    QEventLoop loop;
    const QString path = QString::fromLatin1(folder);
    const auto connection = QObject::connect(model, &QFileSystemModel::directoryLoaded, &loop,
                                             [&](const QString& aPath) {
                                               if (aPath == path) loop.quit();
                                             });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    dialog.setDirectory(path);
    loop.exec();
    QObject::disconnect(connection);
    const QModelIndex parent = model->index(path);
    EXPECT_GT(model->rowCount(parent), 0) << folder;
    for (int row = 0; row < model->rowCount(parent); ++row) {
      const QModelIndex index = model->index(row, 0, parent);
      (void)model->data(index, Qt::DecorationRole);
      (void)model->type(index);
    }
    name->clear();
    QTest::keyClicks(name, path + QLatin1Char('/'));
    QCoreApplication::processEvents();
  }
}

class FileDialogsTest : public TFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FWindow = std::make_unique<TForm3DMain>(Path(QStringLiteral("tevix3d")));
    FWindow->OnReportError = [this](const QString& aMessage) { FErrors << aMessage; };
    FWindow->show();
  }
  void TearDown() override { EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString(); }

  // Runs aStart, then answers the modal dialogs it opens, one step each, in
  // order; a step gets the dialog shown and must close it or move it on.
  // Returns how many steps ran.
  static std::size_t AnswerDialogs(const std::function<void()>& aStart,
                                   const std::vector<std::function<void(QWidget&)>>& aSteps) {
    std::size_t step = 0;
    QWidget* last = nullptr;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* shown = QApplication::activeModalWidget();
      if (shown == nullptr || step >= aSteps.size()) return;
      // The same dialog again is a later step only after another one in between.
      if (shown == last) return;
      last = shown;
      aSteps[step++](*shown);
    });
    timer.start(10);
    aStart();
    return step;
  }

  // Picks aFile in a file dialog and confirms it once the timer has returned.
  static std::function<void(QWidget&)> Choose(const QString& aFile) {
    return [aFile](QWidget& aDialog) {
      auto* dialog = qobject_cast<QFileDialog*>(&aDialog);
      ASSERT_NE(dialog, nullptr);
      // Typed as a user types it: selectFile leaves a focused name box alone.
      const QFileInfo file(aFile);
      dialog->setDirectory(file.absolutePath());
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setText(file.fileName());
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
  }
  static std::function<void(QWidget&)> Answer(QMessageBox::StandardButton aButton, QString* aText) {
    return [aButton, aText](QWidget& aBox) {
      auto* box = qobject_cast<QMessageBox*>(&aBox);
      ASSERT_NE(box, nullptr);
      *aText = box->text();
      box->button(aButton)->click();
    };
  }
  static void Cancel(QWidget& aDialog) {
    auto* dialog = qobject_cast<QDialog*>(&aDialog);
    ASSERT_NE(dialog, nullptr);
    QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
  }

  std::unique_ptr<TForm3DMain> FWindow;
  QStringList FErrors;
};

TEST_F(FileDialogsTest, EveryDialogOfTheWindowTellsTypesByName) {
  const auto usesNameOnlyIcons = [](QWidget& aDialog) {
    auto* dialog = qobject_cast<QFileDialog*>(&aDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->iconProvider(), &NameOnlyIcons()) << dialog->windowTitle().toStdString();
    Cancel(aDialog);
  };
  const auto acceptGenerations = [](QWidget& aDialog) {
    auto* input = qobject_cast<QInputDialog*>(&aDialog);
    ASSERT_NE(input, nullptr);
    QMetaObject::invokeMethod(input, "accept", Qt::QueuedConnection);
  };
  TForm3DMain& w = *FWindow;
  EXPECT_EQ(AnswerDialogs([&] { w.OpenFileDialog(); }, {usesNameOnlyIcons}), 1U);
  EXPECT_EQ(AnswerDialogs([&] { w.SaveSettingsDialog(); }, {usesNameOnlyIcons}), 1U);
  EXPECT_EQ(AnswerDialogs([&] { Probe(w).ViewActions().Picture->trigger(); }, {usesNameOnlyIcons}), 1U);
  EXPECT_EQ(AnswerDialogs([&] { Probe(w).ViewActions().Animation->trigger(); }, {acceptGenerations, usesNameOnlyIcons}),
            2U);
}

// Saving settings or a picture onto a file that is there asks first; "No"
// leaves the file and the dialog open, "Yes" replaces it (a settings file
// keeping what else it held).
TEST_F(FileDialogsTest, SavingOverAFileAsksFirst) {
  TForm3DMain& w = *FWindow;
  const struct {
    const char* Name;
    std::function<void()> Open;
    QString Typed;   // as the user types it
    QString Written;  // the file that is there
  } cases[] = {
      {"settings", [&] { w.SaveSettingsDialog(); }, Path(QStringLiteral("old.cubesettings")),
       QStringLiteral("old.cubesettings")},
      {"settings without the extension", [&] { w.SaveSettingsDialog(); }, Path(QStringLiteral("old")),
       QStringLiteral("old.cubesettings")},
      {"picture without the extension", [&] { Probe(w).ViewActions().Picture->trigger(); },
       Path(QStringLiteral("shot")), QStringLiteral("shot.png")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QByteArray before = c.Written.endsWith(QStringLiteral(".png")) ? "old picture" : "[other]\r\nKept=1\r\n";
    WriteBytes(c.Written, before);
    QString question;
    EXPECT_EQ(AnswerDialogs(c.Open, {Choose(c.Typed), Answer(QMessageBox::No, &question), Cancel}), 3U);
    EXPECT_TRUE(question.contains(c.Written)) << question.toStdString();
    EXPECT_EQ(ReadBytes(c.Written), before);

    question.clear();
    EXPECT_EQ(AnswerDialogs(c.Open, {Choose(c.Typed), Answer(QMessageBox::Yes, &question)}), 2U);
    EXPECT_TRUE(question.contains(c.Written)) << question.toStdString();
    EXPECT_NE(ReadBytes(c.Written), before);
  }
  const TMemIniFile saved(Path(QStringLiteral("old.cubesettings")));
  EXPECT_EQ(saved.ReadString(QStringLiteral("other"), QStringLiteral("Kept"), QString()), QStringLiteral("1"));
  EXPECT_EQ(saved.ReadString(QStringLiteral("settings"), QStringLiteral("RuleStrGreen"), QString()), w.RuleStrGreen());

  // A new name is saved at once.
  EXPECT_EQ(AnswerDialogs([&] { w.SaveSettingsDialog(); }, {Choose(Path(QStringLiteral("new.cubesettings")))}), 1U);
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("new.cubesettings"))));
}

}  // namespace
}  // namespace tevix
