#include "render/png_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>

#include <stdexcept>
#include <string_view>

#include "formats/files/file_safety.h"

namespace tevix {

std::string NativeFileName(const QString& aFileName) { return QFile::encodeName(aFileName).toStdString(); }

void SavePngFile(const QImage& aPicture, const QString& aFileName) { SavePngFile(aPicture, NativeFileName(aFileName)); }

void SavePngFile(const QImage& aPicture, const std::string& aNativeFileName) {
  const std::string& name = aNativeFileName;
  // Checked first: a write that cannot succeed should not wait for the encoding.
  TOutputFile file(name, "PNG file");
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !aPicture.save(&buffer, "PNG"))
    throw std::runtime_error("Cannot encode the picture for \"" + name + '"');
  file.Write(std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
  file.Commit();
}

}  // namespace tevix
