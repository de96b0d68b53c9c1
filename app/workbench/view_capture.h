#pragma once
// Pictures and animations of the views as they are shown (the 3D frame, the
// net or both, without outlines): a PNG of the view area, or its next
// generations as an animated GIF, the cube turning as on screen. The
// dialogs propose a name after the generation shown and start in the folder
// used last; Saved tells where each file went.
//
// A recording turns and steps the cube itself, one generation a pass of the
// event loop, through the step it is given; RecordingStarted and
// RecordingEnded tell the owner when to hold its own animation.

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "app/workbench/picture_export.h"

class QWidget;

namespace tevix {

class TCubeModel;
class TGifRecorder;
class TViewSwitcher;

class TViewCapture : public QObject {
  Q_OBJECT

 public:
  using TStep = std::function<void()>;

  static constexpr int AnimationDelayMs = 100;

  // aViews shows what is taken; aModel gives the generation for the names
  // proposed; aStep runs one generation and the turns that come with it on
  // screen; dialogs open over aWindow, which owns this.
  TViewCapture(TViewSwitcher& aViews, const TCubeModel& aModel, TStep aStep, QWidget* aWindow);
  ~TViewCapture() override;

  // The view as shown into a PNG file; throws on a write error.
  void SavePicture(const QString& aFileName);
  void SavePictureDialog();
  // The next aGenerations generations into a GIF; runs on through the event
  // loop. Nothing while a recording runs; throws when the file cannot be
  // opened.
  void RecordAnimation(const QString& aFileName, int aGenerations);
  void RecordAnimationDialog();
  [[nodiscard]] TGifRecorder& Recorder() const { return *FRecorder; }
  // Draws what shows over the views (the population graph) into a picture
  // before it is saved.
  void SetPictureDecoration(std::function<void(QImage&)> aDecoration) { FDecoration = std::move(aDecoration); }

 signals:
  void RecordingStarted();
  void RecordingEnded();
  // A recording that could not be written to its end.
  void Failed(const QString& aMessage);
  // A picture or an animation was written; aNote says where, for the status line.
  void Saved(const QString& aNote);

 private:
  TViewSwitcher& FViews;
  const TCubeModel& FModel;
  QWidget* FWindow;
  TPictureExport FPictures;
  TGifRecorder* FRecorder;  // a child
  std::function<void(QImage&)> FDecoration;
  [[nodiscard]] QImage Picture() const;
};

}  // namespace tevix
