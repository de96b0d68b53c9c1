#include "app/window/identity.h"

#include <QGuiApplication>

#include "identity_config.h"

namespace tevix {

namespace {

QString FromView(std::string_view aText) {
  return QString::fromUtf8(aText.data(), static_cast<qsizetype>(aText.size()));
}

}  // namespace

void ApplyIdentity() {
  QCoreApplication::setApplicationName(FromView(ProgramName));
  QCoreApplication::setOrganizationDomain(FromView(OrganizationDomain));
  QCoreApplication::setApplicationVersion(FromView(ProgramVersion));
  QGuiApplication::setDesktopFileName(FromView(AppId));
  QGuiApplication::setWindowIcon(ProgramIcon());
}

QString VersionLine() { return FromView(ProgramName) + QLatin1Char(' ') + FromView(ProgramVersion); }

QString AboutLine() {
  return QStringLiteral("%1 %2. Free software under the MIT licence; © The Tevix 3D developers.")
      .arg(FromView(DisplayName), FromView(ProgramVersion));
}

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/%1x%1/tevix3d.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace tevix
