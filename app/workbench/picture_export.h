#pragma once
// Saves pictures of the views: asks for a file name in the folder used
// last (at first the user's Pictures folder), proposing a name, and writes
// the file through the one writer (png_file.h). The last folder is kept
// here for the window's lifetime; a window that keeps it longer reads
// LastFolder and gives it back with SetLastFolder.

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace tevix {

class TPictureExport {
 public:
  // Asks for a file to save to, starting in StartFolder() with aProposed
  // as its name; nothing when the user cancels. aSuffix ("png", "gif") is
  // added to a name without one.
  [[nodiscard]] std::optional<QString> AskFileName(QWidget* aParent, const QString& aCaption, const QString& aFilter,
                                                   const QString& aSuffix, const QString& aProposed = {});

  // Writes aPicture as a PNG file and remembers its folder. Throws
  // std::system_error naming the file when it cannot be written; an older
  // file of that name is then left as it was.
  void SavePng(const QImage& aPicture, const QString& aFileName);

  // The last folder used, else the user's Pictures folder, else the home
  // folder (a Pictures folder that does not exist is no place to start).
  [[nodiscard]] QString StartFolder() const;
  // "tevix3d-generation-12.png": the name proposed for a picture or an
  // animation of generation aGeneration.
  [[nodiscard]] static QString ProposedName(std::uint64_t aGeneration, const QString& aSuffix);

  // Also remembers the folder of files written elsewhere (an animation).
  void RememberFolderOf(const QString& aFileName);
  [[nodiscard]] const QString& LastFolder() const { return FLastFolder; }
  void SetLastFolder(const QString& aFolder) { FLastFolder = aFolder; }

 private:
  QString FLastFolder;
};

}  // namespace tevix
