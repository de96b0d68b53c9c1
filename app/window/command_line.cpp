#include "app/window/command_line.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "engine/geometry/cube_geometry.h"

namespace tevix {

TCommandLine ParseCommandLine(const QStringList& anArgs, const QString& aCurrentFolder) {
  TCommandLine line;
  const qsizetype endOfOptions = anArgs.indexOf(QStringLiteral("--"));
  const QStringList options = endOfOptions < 0 ? anArgs : anArgs.mid(0, endOfOptions);
  if (options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("-h"))) {
    line.Action = TCommandLine::TAction::Help;
    return line;
  }
  if (options.contains(QStringLiteral("--version"))) {
    line.Action = TCommandLine::TAction::Version;
    return line;
  }

  QStringList files;
  for (qsizetype i = 0; i < anArgs.size(); ++i) {
    const QString& arg = anArgs[i];
    if (i == endOfOptions) continue;
    if (i < endOfOptions || endOfOptions < 0) {
      const QString sizeOption = QStringLiteral("--cube-size");
      if (arg == sizeOption || arg.startsWith(sizeOption + QLatin1Char('='))) {
        QString value = arg.mid(sizeOption.size() + 1);
        if (arg == sizeOption) value = i + 1 < anArgs.size() && i + 1 != endOfOptions ? anArgs[++i] : QString();
        bool number = false;
        const int size = value.toInt(&number);
        if (!number || !IsValidCubeSize(size)) {
          line.Action = TCommandLine::TAction::Error;
          line.Error = QStringLiteral("--cube-size takes an even number from %1 to %2, not \"%3\"")
                           .arg(MinCubeSize)
                           .arg(MaxCubeSize)
                           .arg(value);
          return line;
        }
        line.CubeSize = size;
        continue;
      }
      if (arg == QStringLiteral("--life")) {
        line.Life = true;
        continue;
      }
      if (arg.startsWith(QLatin1Char('-')) && arg != QStringLiteral("-")) {
        line.Action = TCommandLine::TAction::Error;
        line.Error = QStringLiteral("unknown option \"%1\"").arg(arg);
        return line;
      }
    }
    files << arg;
  }
  if (files.size() > 1) {
    line.Action = TCommandLine::TAction::Error;
    line.Error = QStringLiteral("one file at most, not %1").arg(files.size());
    return line;
  }
  if (!files.isEmpty()) line.File = QDir::cleanPath(QDir(aCurrentFolder).absoluteFilePath(files[0]));
  return line;
}

QString CommandLineUsage() {
  return QStringLiteral(
      "usage: tevix3d [--cube-size N] [--life] [FILE]\n"
      "\n"
      "Starts the window with the options of the last run; FILE, a settings file\n"
      "(.cubesettings) or a Life pattern (.rle, .cells), is then opened as the\n"
      "Load button would open it.\n"
      "\n"
      "      --cube-size N  start with a cube of N cells an edge (an even number\n"
      "                     from 4 to 1024); a FILE given as well brings its own\n"
      "      --life         start in Life mode: green rule B3/S23, red rule off,\n"
      "                     count 8 on, over the rules of the last run and FILE\n"
      "  -h, --help         show this text\n"
      "      --version      print the program's name and version\n");
}

bool QueueStartFile(QObject& aWindow, const QString& aFile, std::function<void(const QString&)> aLoad) {
  if (!QFileInfo(aFile).isFile()) return false;
  QTimer::singleShot(0, &aWindow, [aLoad = std::move(aLoad), aFile] { aLoad(aFile); });
  return true;
}

}  // namespace tevix
