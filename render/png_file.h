#pragma once
// PNG files: encoded in memory, then written by the one writer
// (file_safety.h) rather than by QSaveFile, which would rename its temporary
// file over a pipe or a device, or over a link instead of its target. Every
// PNG the program writes (the window's pictures, the runner's paint and the
// atlas map) comes through here.

#include <QImage>
#include <QString>

#include <string>

namespace tevix {

// A file name as the system spells it, for the engine's readers and writer.
[[nodiscard]] std::string NativeFileName(const QString& aFileName);

// Writes aPicture as a PNG file. Throws std::system_error naming the file
// and the reason; an older file of that name is then left as it was.
void SavePngFile(const QImage& aPicture, const QString& aFileName);
// The same for a name spelt as the system does (the runner's arguments).
void SavePngFile(const QImage& aPicture, const std::string& aNativeFileName);

}  // namespace tevix
