#pragma once
// A window of its own for each test, in the test's own folder, shown and
// active, its errors collected and expected to be none.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

#include "formats/testing/folder_test.h"
#include "app/window/main_window.h"
#include "app/testing/window_probe.h"

namespace tevix {

class TWindowTest : public TFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FWindow = std::make_unique<TForm3DMain>(FDir.filePath(QStringLiteral("tevix3d")));
    FWindow->OnReportError = [this](const QString& aMessage) { FErrors << aMessage; };
    FWindow->show();
    FWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
  }
  void TearDown() override { EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString(); }

  [[nodiscard]] TWindowProbe P() const { return Probe(*FWindow); }
  // A key as the user types it where the focus is.
  void Key(Qt::Key aKey, Qt::KeyboardModifiers aModifiers = Qt::NoModifier) const {
    // Keys of the window's actions reach only the active window (a dialog may just have closed).
    FWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : FWindow.get();
    QTest::keyClick(target, aKey, aModifiers);
  }

  std::unique_ptr<TForm3DMain> FWindow;
  QStringList FErrors;
};

}  // namespace tevix
