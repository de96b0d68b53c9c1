#include "app/window/window_title.h"

namespace tevix {

QString LiteralTitle(const QString& aText) {
  QString title = aText;
  return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

QString WindowTitle(const QString& aSubject) { return LiteralTitle(QStringLiteral("Tevix 3D: ") + aSubject); }

QString SoupSubject(int aSize, double aDensity, std::uint64_t aSeed) {
  return QStringLiteral("random soup of size %1, density %2, seed %3")
      .arg(aSize)
      .arg(QString::number(aDensity, 'g', 6))
      .arg(aSeed);
}

}  // namespace tevix
