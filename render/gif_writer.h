#pragma once
// Animated GIF files over giflib. Each frame gets its own colour table made
// from its pixels: a picture of the cube has few colours (the layer colours,
// black, greys and the shades that smoothing adds at edges), and while a
// frame has at most 256 every pixel is kept exactly; beyond that the most
// frequent colours are kept exactly and the rarest are drawn as the nearest
// kept one. Fully transparent pixels stay transparent; partly transparent
// ones are written opaque. The animation loops forever.
//
// The file is written through the one writer (file_safety.h) as the frames
// come, so a long animation never sits in memory: a plain file appears,
// whole, only when Commit succeeds, and a writer destroyed before that
// leaves no file and an existing file as it was; a pipe or a device is
// written in place.

#include <QImage>
#include <QSize>
#include <QString>

#include <exception>
#include <memory>

#include "formats/files/file_safety.h"

struct GifFileType;

namespace tevix {

class TGifWriter {
 public:
  // Throws std::system_error when the file cannot be made (a missing or
  // read-only folder, a folder in its place), before any frame.
  TGifWriter(const QString& aFileName, QSize aSize);
  ~TGifWriter();
  TGifWriter(const TGifWriter&) = delete;
  TGifWriter& operator=(const TGifWriter&) = delete;

  // Adds a frame shown for aDelayMs milliseconds; GIF counts delays in
  // hundredths of a second, so it is rounded to the nearest 10 ms. A frame
  // of another size is drawn at its top-left on a transparent picture of
  // the animation's size. Throws std::system_error when writing fails.
  void AddFrame(const QImage& aFrame, int aDelayMs);
  // Finishes the file and puts it in place. Throws std::system_error.
  void Commit();

  [[nodiscard]] int FrameCount() const { return FFrames; }
  [[nodiscard]] QSize Size() const { return FSize; }

 private:
  [[noreturn]] void Fail(const char* aWhat, int anError);
  static int WriteBytes(GifFileType* aGif, const unsigned char* aData, int aLength);

  TOutputFile FFile;
  // The writer's error, kept while giflib unwinds to us.
  std::exception_ptr FWriteError;
  QSize FSize;
  GifFileType* FGif = nullptr;
  int FFrames = 0;
};

// The delay a GIF stores for aDelayMs, in hundredths of a second.
[[nodiscard]] int GifDelayOf(int aDelayMs);

// The most generations an animation records, in the window and the runner.
inline constexpr int MaxGifGenerations = 100'000;

}  // namespace tevix
