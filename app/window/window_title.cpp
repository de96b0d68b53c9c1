#include "app/window/window_title.h"

namespace tevix {

QString LiteralTitle(const QString& aText) {
  QString title = aText;
  return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

}  // namespace tevix
