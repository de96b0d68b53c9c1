// The identity the desktop sees: names set on the application (but no display
// name, which would change every window title), the icon built into the
// program in every size, and the texts that carry the version.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>

#include "app/window/identity.h"
#include "identity_config.h"

namespace tevix {
namespace {

TEST(IdentityTest, SetsTheApplicationsNamesButNoDisplayName) {
  const QString oldName = QCoreApplication::applicationName();
  ApplyIdentity();
  EXPECT_EQ(QCoreApplication::applicationName(), "tevix3d");
  EXPECT_EQ(QCoreApplication::applicationVersion(), QString::fromUtf8(ProgramVersion.data()));
  EXPECT_EQ(QCoreApplication::organizationDomain(), QString::fromUtf8(OrganizationDomain.data()));
  EXPECT_EQ(QGuiApplication::desktopFileName(), QString::fromUtf8(AppId.data()));
  EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
  // Unset, the display name follows the application name; set, Qt would append it to titles.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "tevix3d");
  QCoreApplication::setApplicationName(oldName);
}

TEST(IdentityTest, TheIconHoldsEverySizeItIsDrawnIn) {
  const QIcon icon = ProgramIcon();
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    const QPixmap pixmap = icon.pixmap(size, size);
    EXPECT_EQ(pixmap.width(), size) << size;
    EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
  }
}

TEST(IdentityTest, VersionTextsCarryTheBuildsVersion) {
  const QString version = QString::fromUtf8(ProgramVersion.data());
  EXPECT_EQ(VersionLine(), "tevix3d " + version);
  EXPECT_TRUE(AboutLine().startsWith("Tevix 3D " + version + ". ")) << AboutLine().toStdString();
  EXPECT_TRUE(AboutLine().contains("MIT licence"));
}

}  // namespace
}  // namespace tevix
