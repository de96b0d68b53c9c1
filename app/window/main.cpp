#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "app/window/application.h"
#include "app/window/command_line.h"
#include "app/window/identity.h"
#include "app/window/main_window.h"
#include "formats/files/temporary_files.h"

namespace {

void Print(std::FILE* aStream, const QString& aText) { std::fputs(aText.toLocal8Bit().constData(), aStream); }

QStringList ArgsOf(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  return args;
}

}  // namespace

int main(int argc, char* argv[]) {
  using tevix::TCommandLine;
  // --version and --help need no display, so they come before the application.
  const TCommandLine early = tevix::ParseCommandLine(ArgsOf(argc, argv), QDir::currentPath());
  if (early.Action == TCommandLine::TAction::Version) {
    Print(stdout, tevix::VersionLine() + QLatin1Char('\n'));
    return 0;
  }
  if (early.Action == TCommandLine::TAction::Help) {
    Print(stdout, tevix::CommandLineUsage());
    return 0;
  }

  // A GIF being recorded is not left half written by a kill or a closed terminal.
  tevix::RemoveTemporaryFilesOnSignals();
  tevix::TApplication application(argc, argv);
  tevix::ApplyIdentity();
  // The application object has taken out its own options by now.
  const TCommandLine line =
      tevix::ParseCommandLine(QCoreApplication::arguments().mid(1), QDir::currentPath());
  if (line.Action == TCommandLine::TAction::Error) {
    Print(stderr, QStringLiteral("tevix3d: %1\n").arg(line.Error) + tevix::CommandLineUsage());
    return 2;
  }

  tevix::TForm3DMain window(QCoreApplication::applicationFilePath());
  window.show();  // the first showing reads the application INI file
  // Without a window manager nothing else gives the window the keyboard.
  window.activateWindow();
  // After the INI file's latest settings file, before the file given here.
  if (line.CubeSize != 0) QTimer::singleShot(0, &window, [&window, &line] { window.SetCubeSize(line.CubeSize); });
  const auto load = [&window](const QString& aFile) { window.OpenFile(aFile); };
  if (!line.File.isEmpty() && !tevix::QueueStartFile(window, line.File, load))
    Print(stderr, QStringLiteral("tevix3d: no file \"%1\"\n").arg(line.File));
  // Last, so that Life mode holds over the rules the file brings.
  if (line.Life) QTimer::singleShot(0, &window, [&window] { window.RunLife(); });
  return tevix::TApplication::exec();
}
