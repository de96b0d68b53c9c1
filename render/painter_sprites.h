#pragma once
// The cube painter's memory: rendered cell pictures, digits and scaled
// backgrounds (sprites), the pixel writer that puts them on a canvas with
// the arithmetic of QPainter, and what each face last painted where.
// Internal to the painting library: the painter includes this, never the
// other way round.

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRectF>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/cell_picture.h"
#include "engine/geometry/cube_geometry.h"
#include "render/palette.h"
#include "render/panel_background.h"
#include "engine/geometry/rect.h"

namespace tevix {

struct TSprite {
  QImage Image;
  QPoint At;
  QRect Changes;
  std::uint64_t Picture = 0;
  [[nodiscard]] QRect Rect() const { return {At, Image.size()}; }
};

// The bounding box of the pixels that are not fully transparent.
[[nodiscard]] QRect VisibleBox(const QImage& anImage);

// The bounding box of the pixels where two images of one size differ.
[[nodiscard]] QRect DifferenceBox(const QImage& anImage, const QImage& anOther);

// The visible part of a picture painted on a transparent image, whose
// top-left sits at anOrigin.
[[nodiscard]] TSprite Cropped(const QImage& anImage, QPoint anOrigin = {});

[[nodiscard]] bool IsOpaque(const QImage& anImage);

// Writes into the pixels of a Format_ARGB32_Premultiplied canvas, always
// within the canvas and a clip rectangle.
class TPixels {
 public:
  explicit TPixels(QImage& aCanvas)
      : FBits(aCanvas.bits()), FStride(aCanvas.bytesPerLine()), FRect(aCanvas.rect()) {}

  // aSource's pixels as they are, its top-left at anAt.
  void Copy(const QImage& aSource, QPoint anAt, const QRect& aClip) {
    const QRect area = QRect(anAt, aSource.size()) & aClip & FRect;
    if (area.isEmpty()) return;
    const auto bytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
    for (int y = area.top(); y <= area.bottom(); ++y)
      std::memcpy(Line(y) + area.left(), Source(aSource, anAt, area.left(), y), bytes);
  }

  // aSource drawn over the canvas (source over), with the arithmetic of
  // QPainter's own drawImage, so that a sprite lands as drawing it would.
  void Blend(const QImage& aSource, QPoint anAt, const QRect& aClip) {
    const QRect area = QRect(anAt, aSource.size()) & aClip & FRect;
    if (area.isEmpty()) return;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const QRgb* from = Source(aSource, anAt, area.left(), y);
      QRgb* to = Line(y) + area.left();
      for (int x = 0; x < area.width(); ++x) to[x] = SourceOver(from[x], to[x]);
    }
  }

  [[nodiscard]] const QRect& Rect() const { return FRect; }

 private:
  [[nodiscard]] QRgb* Line(int aY) const { return reinterpret_cast<QRgb*>(FBits + aY * FStride); }
  static const QRgb* Source(const QImage& aSource, QPoint anAt, int anX, int aY) {
    return reinterpret_cast<const QRgb*>(aSource.constScanLine(aY - anAt.y())) + (anX - anAt.x());
  }
  // Every channel of x times a / 255, rounded as Qt does.
  static QRgb ByteMul(QRgb x, QRgb a) {
    QRgb t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
  }
  static QRgb SourceOver(QRgb aSource, QRgb aDestination) {
    if (aSource >= 0xff000000) return aSource;
    if (aSource == 0) return aDestination;
    return aSource + ByteMul(aDestination, 255U - static_cast<QRgb>(qAlpha(aSource)));
  }

  uchar* FBits;
  qsizetype FStride;
  QRect FRect;
};

// What a cell picture depends on. Without background: the state, and the
// digit when shown. On a background the cell scratch is not cleared between
// a panel's cells, so the picture of cell i holds the rings, discs and
// digits of cells 0 to i; the key holds state and show-numbers of them all.
inline std::uint32_t PlainCellKey(int aState, int aDigit) {
  return static_cast<std::uint32_t>(aState) | (aDigit == NoDigit ? 0U : 4U | static_cast<std::uint32_t>(aDigit) << 3);
}
inline constexpr std::size_t PlainCellKeys = 32;
inline constexpr int CellLayerBits = 3;
inline constexpr int CellIndexShift = CellLayerBits * CellsPerPanel;

// The rendered pictures, by size, and what each face last painted where.
// Pictures of sizes no longer painted are dropped once more than a few are
// kept; the collection of pictures on backgrounds is emptied when it grows
// large. Both happen only at the start of a face's paint, so the pointers a
// paint takes into them stay good to its end.
class TPainterSprites {
 public:
  explicit TPainterSprites(TPalette aPalette) : FPalette(aPalette) {}
  [[nodiscard]] TPalette Palette() const { return FPalette; }

  struct TCellSprites {
    QImage Ground;  // the empty cell: black with its frame
    std::array<std::optional<TSprite>, PlainCellKeys> Plain;
    std::unordered_map<std::uint32_t, TSprite> OnBackground;
    // One of each picture in OnBackground: most keys differ only in cells
    // whose discs the last one covers, and share their picture.
    std::vector<const TSprite*> Distinct;
  };
  struct TScaledBackground {
    std::uint64_t Load = 0;
    int Side = 0;
    bool Turned = false;
    qint64 Source = 0;  // cacheKey() of the image drawn
    QImage Image;
    bool Opaque = false;
  };
  // A panel's cell scratch as painting its cells one after the other over
  // the background leaves it, cells 0 to Painted.
  struct TPanelScratch {
    QImage Image;
    int Painted = -1;
  };

  struct TCellRecord {
    std::uint64_t Picture = 0;
    QRect Changes;  // in the cell's quarter
  };
  // What a face's paint put on its canvas; a CanvasKey of 0 builds on nothing.
  struct TFaceRecord {
    qint64 CanvasKey = 0;
    TRect Bounds;
    std::array<std::uint64_t, PanelsPerFace> Loads{};
    std::array<std::array<TCellRecord, CellsPerPanel>, PanelsPerFace> Cells{};
    std::array<bool, PanelsPerFace> PanelDigits{};
    bool FaceDigit = false;
  };

  void Trim() {
    constexpr std::size_t MaxSizes = 4;
    constexpr std::size_t MaxOnBackground = 4096;
    if (FCells.size() > MaxSizes) FCells.clear();
    if (FPanelDigits.size() > MaxSizes) FPanelDigits.clear();
    if (FFaceDigits.size() > MaxSizes) FFaceDigits.clear();
    for (auto& [side, sprites] : FCells)
      if (sprites.OnBackground.size() > MaxOnBackground) {
        sprites.OnBackground.clear();
        sprites.Distinct.clear();
      }
  }

  TCellSprites& CellsOfSide(int aSide) {
    auto [at, made] = FCells.try_emplace(aSide);
    if (made) {
      at->second.Ground = MakeScratch(aSide);
      PaintCellPicture(at->second.Ground, TRect{1, 1, aSide, aSide}, true, NoDisc, NoDigit, FPalette);
    }
    return at->second;
  }

  const TSprite& PlainCell(TCellSprites& aSprites, int aSide, int aState, int aDigit) {
    std::optional<TSprite>& slot = aSprites.Plain[PlainCellKey(aState, aDigit)];
    if (!slot) {
      QImage image = MakeScratch(aSide);
      PaintCellPicture(image, TRect{1, 1, aSide, aSide}, true, aState, aDigit, FPalette);
      const QRect changes = DifferenceBox(image, aSprites.Ground);
      slot = TSprite{std::move(image), QPoint(0, 0), changes, PlainCellKey(aState, aDigit)};
    }
    return *slot;
  }

  // aKey names the cells 0 to aLast in aStates and aDigits; aScratch is the
  // panel's cell scratch so far.
  const TSprite& CellOnBackground(TCellSprites& aSprites, int aSide, std::uint32_t aKey,
                                  const std::array<int, CellsPerPanel>& aStates,
                                  const std::array<int, CellsPerPanel>& aDigits, int aLast, TPanelScratch& aScratch) {
    auto [at, made] = aSprites.OnBackground.try_emplace(aKey);
    TSprite& sprite = at->second;
    if (made) {
      if (aScratch.Image.isNull()) aScratch.Image = MakeScratch(aSide);
      for (int i = aScratch.Painted + 1; i <= aLast; ++i)
        PaintCellPicture(aScratch.Image, TRect{1, 1, aSide, aSide}, false, aStates[static_cast<std::size_t>(i)],
                         aDigits[static_cast<std::size_t>(i)], FPalette);
      aScratch.Painted = aLast;
      sprite = Cropped(aScratch.Image);
      const auto same = std::find_if(aSprites.Distinct.begin(), aSprites.Distinct.end(), [&](const TSprite* anOther) {
        return anOther->At == sprite.At && anOther->Image == sprite.Image;
      });
      if (same != aSprites.Distinct.end()) {
        sprite.Picture = (*same)->Picture;
      } else {
        sprite.Picture = ++FPictures;
        aSprites.Distinct.push_back(&sprite);
      }
    }
    return sprite;
  }

  // The panel digit as the panel painter writes it on its p x p scratch.
  const TSprite& PanelDigit(int aSide, int aPanel) {
    std::optional<TSprite>& slot = FPanelDigits[aSide][static_cast<std::size_t>(aPanel)];
    if (!slot) slot = Digit(aPanel, PanelDigitSize, aSide, aSide, true);
    return *slot;
  }

  // The face digit as the face painter writes it, on a canvas that clips it
  // only at its origin (and at its own size, when the sprite is put).
  const TSprite& FaceDigit(int aWidth, int aHeight, int aFace) {
    std::optional<TSprite>& slot = FFaceDigits[{aWidth, aHeight}][static_cast<std::size_t>(aFace)];
    if (!slot) slot = Digit(aFace, FaceDigitSize, aWidth, aHeight, false);
    return *slot;
  }

  // The panel's background drawn as the panel painter draws it on its
  // scratch, kept for the panel's current load. Panels that hold the same
  // image share the drawing.
  const TScaledBackground& ScaledBackground(std::size_t aPanel, const TPanelBackground& aBackground, bool aTurned,
                                            int aSide) {
    TScaledBackground& scaled = FScaled[aPanel];
    if (scaled.Load == aBackground.Load && scaled.Side == aSide && scaled.Turned == aTurned) return scaled;
    const QImage& image = aTurned ? aBackground.Turned : aBackground.Plain;
    const auto same = std::find_if(FScaled.begin(), FScaled.end(), [&](const TScaledBackground& anOther) {
      return anOther.Load != 0 && anOther.Source == image.cacheKey() && anOther.Side == aSide;
    });
    if (same != FScaled.end()) {
      scaled = *same;
    } else {
      QImage picture = MakeScratch(aSide);
      QPainter painter(&picture);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(QRectF(0, 0, aSide, aSide), image, QRectF(image.rect()));
      painter.end();
      const bool opaque = IsOpaque(picture);
      scaled = {0, aSide, aTurned, image.cacheKey(), std::move(picture), opaque};
    }
    scaled.Load = aBackground.Load;
    scaled.Turned = aTurned;
    return scaled;
  }

  TFaceRecord& Record(int aFace) { return FRecords[static_cast<std::size_t>(aFace)]; }

 private:
  // A white digit written centred in (0, 0, aWidth, aHeight), as by
  // WriteDigit, clipped at the origin and, with aClipped, at aWidth and
  // aHeight. It is rendered in a window around the centre, moved by whole
  // pixels, which keeps every pixel of the glyph as it is.
  static TSprite Digit(int aDigit, int aPixelSize, int aWidth, int aHeight, bool aClipped) {
    const int reach = 2 * aPixelSize;
    const int left = std::max(0, aWidth / 2 - reach);
    const int top = std::max(0, aHeight / 2 - reach);
    int right = aWidth / 2 + reach;
    int bottom = aHeight / 2 + reach;
    if (aClipped) {
      right = std::min(right, aWidth - 1);
      bottom = std::min(bottom, aHeight - 1);
    }
    if (right < left || bottom < top) return {};
    QImage window(right - left + 1, bottom - top + 1, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::transparent);
    QPainter painter(&window);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-left, -top);
    WriteDigit(painter, aDigit, aPixelSize, PlainTextColour, aWidth, aHeight);
    painter.end();
    return Cropped(window, QPoint(left, top));
  }

  std::map<int, TCellSprites> FCells;
  std::map<int, std::array<std::optional<TSprite>, PanelsPerFace>> FPanelDigits;
  std::map<std::pair<int, int>, std::array<std::optional<TSprite>, FaceCountOfCube>> FFaceDigits;
  std::array<TScaledBackground, FaceCountOfCube * PanelsPerFace> FScaled;
  std::array<TFaceRecord, FaceCountOfCube> FRecords;
  // Names of pictures on backgrounds, never given twice (plain cell pictures
  // are named by their keys, below PlainCellKeys).
  std::uint64_t FPictures = PlainCellKeys;
  TPalette FPalette;
};

}  // namespace tevix
