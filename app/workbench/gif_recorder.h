#pragma once
// Records a view's next generations into an animated GIF: a frame of the
// view as it is, then, N times, one generation on and a frame again. The
// frames come from the window (a function that renders the current view:
// the 3D frame, the net or both, the cube turning as on screen); the steps
// too (a function that runs one generation and whatever turns with it).
//
// It runs on the UI thread, one generation per pass of the event loop, so
// the window stays responsive and the frames are those it shows. Cancel, or
// a failure to write, leaves no file (and an older file of the same name as
// it was): the GIF is put in place only after its last frame.

#include <QObject>
#include <QImage>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QProgressDialog;
class QWidget;

namespace tevix {

class TGifWriter;

class TGifRecorder : public QObject {
  Q_OBJECT

 public:
  using TFrameSource = std::function<QImage()>;
  using TStep = std::function<void()>;

  TGifRecorder(TFrameSource aFrame, TStep aStep, QObject* aParent = nullptr);
  ~TGifRecorder() override;

  // Starts recording aGenerations generations into aFileName, aDelayMs per
  // frame, with the first frame taken now. Throws std::system_error when
  // the file cannot be opened; does nothing while a recording runs.
  void Start(const QString& aFileName, int aGenerations, int aDelayMs);
  // Stops a recording, leaving no file; emits Cancelled.
  void Cancel();
  [[nodiscard]] bool Recording() const { return FWriter != nullptr; }

 signals:
  // aDone of aTotal frames are written.
  void Progress(int aDone, int aTotal);
  void Finished(const QString& aFileName);
  void Failed(const QString& aMessage);
  void Cancelled();

 private:
  void NextFrame();
  void AddFrame();
  void Fail(const QString& aMessage);

  TFrameSource FFrame;
  TStep FStep;
  QTimer FTimer;
  std::unique_ptr<TGifWriter> FWriter;
  QString FFileName;
  int FTotal = 0;
  int FDelayMs = 0;
};

// A modal progress dialog for aRecorder's recording: its bar follows the
// frames; its Cancel button and Esc cancel the recording; it closes itself
// when the recording ends. Owned by aParent.
QProgressDialog* ShowRecordingProgress(TGifRecorder& aRecorder, int aGenerations, QWidget* aParent);

// Asks how many generations to record (default 100); nothing when cancelled.
[[nodiscard]] std::optional<int> AskGenerations(QWidget* aParent);

inline constexpr int DefaultRecordedGenerations = 100;

}  // namespace tevix
