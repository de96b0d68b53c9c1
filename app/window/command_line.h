#pragma once
// The window program's command line: "tevix3d [--cube-size N] [--life]
// [FILE]", where N is the size of the cube to start with (taken after the
// application INI file), FILE a settings file or a Life pattern file (.rle,
// .cells) opened after that, as Load would open it (file managers open
// ".cubesettings" files this way), and --life Life mode chosen last, over the
// rules of both; plus --version and --help. Qt's own options (-platform,
// -style ...) are taken out by the
// application object before the rest is read here.

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace tevix {

struct TCommandLine {
  enum class TAction { Run, Version, Help, Error };
  TAction Action = TAction::Run;
  QString File;          // absolute; empty when none was given
  int CubeSize = 0;      // 0 when none was given
  bool Life = false;     // start in Life mode
  QString Error;         // what was wrong, for TAction::Error
};

// anArgs without the program's own name; relative paths are taken from
// aCurrentFolder. --version and --help win over anything else on the line,
// so they work before the application object (and a display) exists.
[[nodiscard]] TCommandLine ParseCommandLine(const QStringList& anArgs, const QString& aCurrentFolder);

[[nodiscard]] QString CommandLineUsage();

// Queues aLoad(aFile) for the event loop, run in aWindow's thread while it
// lives, so that it comes after the application INI file that the first
// showing reads, and an error reaches the application's boundary as a
// message. False, with nothing queued, when aFile is not a file.
bool QueueStartFile(QObject& aWindow, const QString& aFile, std::function<void(const QString&)> aLoad);

}  // namespace tevix
