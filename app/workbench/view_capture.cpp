#include "app/workbench/view_capture.h"

#include <QDir>
#include <QWidget>

#include "app/document/cube_model.h"

#include "app/workbench/gif_recorder.h"
#include "app/views/view_switcher.h"

namespace tevix {

TViewCapture::TViewCapture(TViewSwitcher& aViews, const TCubeModel& aModel, TStep aStep, QWidget* aWindow)
    : QObject(aWindow),
      FViews(aViews),
      FModel(aModel),
      FWindow(aWindow),
      FRecorder(new TGifRecorder([this] { return FViews.Picture(); }, std::move(aStep), this)) {
  connect(FRecorder, &TGifRecorder::Finished, this, [this](const QString& aFileName) {
    FPictures.RememberFolderOf(aFileName);
    emit RecordingEnded();
    emit Saved(tr("Saved the animation as %1").arg(QDir::toNativeSeparators(aFileName)));
  });
  connect(FRecorder, &TGifRecorder::Cancelled, this, &TViewCapture::RecordingEnded);
  connect(FRecorder, &TGifRecorder::Failed, this, [this](const QString& aMessage) {
    emit RecordingEnded();
    emit Failed(aMessage);
  });
}

TViewCapture::~TViewCapture() = default;

QImage TViewCapture::Picture() const {
  QImage picture = FViews.Picture();
  if (FDecoration) FDecoration(picture);
  return picture;
}

void TViewCapture::SavePicture(const QString& aFileName) {
  FPictures.SavePng(Picture(), aFileName);
  emit Saved(tr("Saved the picture as %1").arg(QDir::toNativeSeparators(aFileName)));
}

void TViewCapture::SavePictureDialog() {
  // Taken before the dialog covers the view.
  const QImage picture = Picture();
  const auto name = FPictures.AskFileName(FWindow, tr("Save a picture"), tr("PNG pictures (*.png)"),
                                          QStringLiteral("png"),
                                          TPictureExport::ProposedName(FModel.Generations(), QStringLiteral("png")));
  if (!name) return;
  FPictures.SavePng(picture, *name);
  emit Saved(tr("Saved the picture as %1").arg(QDir::toNativeSeparators(*name)));
}

void TViewCapture::RecordAnimation(const QString& aFileName, int aGenerations) {
  if (FRecorder->Recording()) return;
  emit RecordingStarted();
  try {
    FRecorder->Start(aFileName, aGenerations, AnimationDelayMs);
  } catch (...) {
    emit RecordingEnded();
    throw;
  }
}

void TViewCapture::RecordAnimationDialog() {
  if (FRecorder->Recording()) return;
  const auto generations = AskGenerations(FWindow);
  if (!generations) return;
  const auto name = FPictures.AskFileName(FWindow, tr("Record an animation"), tr("GIF animations (*.gif)"),
                                          QStringLiteral("gif"),
                                          TPictureExport::ProposedName(FModel.Generations(), QStringLiteral("gif")));
  if (!name) return;
  RecordAnimation(*name, *generations);
  ShowRecordingProgress(*FRecorder, *generations, FWindow);
}

}  // namespace tevix
