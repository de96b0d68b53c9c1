#pragma once
// The window's file dialogs (settings, pictures, animations) are Qt's own,
// with one change: the icons and types of the files listed are told from
// the kind of entry and the file's name only. Qt's default guesses a type
// from a file's contents, on the event loop's thread, and reading some files
// never ends: /proc/kmsg, which root can read, waits for the kernel's next
// message, and typing /proc into the name box froze the window for good.

#include <QAbstractFileIconProvider>
#include <QIcon>
#include <QMimeDatabase>

class QFileDialog;

namespace tevix {

// Never opens a file: folders, links and plain files by what a directory
// listing already knows, types from the name's extension. Its answers may be
// asked for on any thread.
class TNameOnlyIconProvider final : public QAbstractFileIconProvider {
 public:
  // Made on the thread of the application object (it takes the style's icons).
  TNameOnlyIconProvider();

  [[nodiscard]] QIcon icon(IconType aType) const override;
  [[nodiscard]] QIcon icon(const QFileInfo& anInfo) const override;
  [[nodiscard]] QString type(const QFileInfo& anInfo) const override;

 private:
  QIcon FComputer;
  QIcon FDrive;
  QIcon FFolder;
  QIcon FFile;
  QIcon FLink;
  QMimeDatabase FMimeTypes;
};

// The one provider of the program, freed with the application object after
// every dialog.
[[nodiscard]] TNameOnlyIconProvider& NameOnlyIcons();

// Gives aDialog the name-only icons. A dialog that saves asks before it
// replaces a file, as Qt's dialogs do unless told otherwise.
void PrepareFileDialog(QFileDialog& aDialog);

}  // namespace tevix
