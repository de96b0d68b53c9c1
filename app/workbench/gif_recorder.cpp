#include "app/workbench/gif_recorder.h"

#include <QFile>
#include <QInputDialog>
#include <QProgressDialog>

#include <exception>
#include <utility>

#include "formats/files/file_safety.h"
#include "render/gif_writer.h"

namespace tevix {

TGifRecorder::TGifRecorder(TFrameSource aFrame, TStep aStep, QObject* aParent)
    : QObject(aParent), FFrame(std::move(aFrame)), FStep(std::move(aStep)) {
  FTimer.setInterval(0);
  connect(&FTimer, &QTimer::timeout, this, &TGifRecorder::NextFrame);
}

TGifRecorder::~TGifRecorder() = default;

void TGifRecorder::Start(const QString& aFileName, int aGenerations, int aDelayMs) {
  if (Recording()) return;
  // Before any frame is rendered: a file that cannot be made is told at once.
  CheckFileToWrite(QFile::encodeName(aFileName).toStdString(), "GIF file");
  const QImage first = FFrame();
  FWriter = std::make_unique<TGifWriter>(aFileName, first.size());
  FFileName = aFileName;
  FTotal = aGenerations + 1;
  FDelayMs = aDelayMs;
  try {
    FWriter->AddFrame(first, FDelayMs);
  } catch (...) {
    FWriter.reset();
    throw;
  }
  emit Progress(1, FTotal);
  if (!Recording()) return;
  if (FTotal > 1)
    FTimer.start();
  else
    NextFrame();
}

void TGifRecorder::Cancel() {
  if (!Recording()) return;
  FTimer.stop();
  FWriter.reset();
  emit Cancelled();
}

void TGifRecorder::NextFrame() {
  if (!Recording()) return;
  try {
    if (FWriter->FrameCount() < FTotal) {
      FStep();
      FWriter->AddFrame(FFrame(), FDelayMs);
      emit Progress(FWriter ? FWriter->FrameCount() : 0, FTotal);
    }
    // A slot of Progress may have cancelled.
    if (FWriter && FWriter->FrameCount() >= FTotal) {
      FTimer.stop();
      FWriter->Commit();
      FWriter.reset();
      emit Finished(FFileName);
    }
  } catch (const std::exception& error) {
    Fail(QString::fromLocal8Bit(error.what()));
  }
}

void TGifRecorder::Fail(const QString& aMessage) {
  FTimer.stop();
  FWriter.reset();
  emit Failed(aMessage);
}

QProgressDialog* ShowRecordingProgress(TGifRecorder& aRecorder, int aGenerations, QWidget* aParent) {
  auto* dialog = new QProgressDialog(QObject::tr("Recording the animation..."), QObject::tr("Cancel"), 0,
                                     aGenerations + 1, aParent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setMinimumDuration(0);
  dialog->setAutoClose(false);
  dialog->setAutoReset(false);
  QObject::connect(&aRecorder, &TGifRecorder::Progress, dialog, [dialog](int aDone, int) { dialog->setValue(aDone); });
  QObject::connect(dialog, &QProgressDialog::canceled, &aRecorder, &TGifRecorder::Cancel);
  for (const auto signal : {&TGifRecorder::Finished, &TGifRecorder::Failed})
    QObject::connect(&aRecorder, signal, dialog, &QWidget::close);
  QObject::connect(&aRecorder, &TGifRecorder::Cancelled, dialog, &QWidget::close);
  dialog->show();
  return dialog;
}

std::optional<int> AskGenerations(QWidget* aParent) {
  bool ok = false;
  const int generations = QInputDialog::getInt(aParent, QObject::tr("Record an animation"),
                                               QObject::tr("Generations to record:"), DefaultRecordedGenerations, 1,
                                               MaxGifGenerations, 1, &ok);
  if (!ok) return std::nullopt;
  return generations;
}

}  // namespace tevix
