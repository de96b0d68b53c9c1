#include "cube_painter.h"

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <QVarLengthArray>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tevix {

namespace {

constexpr QRgb CellBackgroundColour = 0xFF000000;
constexpr QRgb FrameColour = 0xFF808080;
constexpr QRgb RingColour = 0xFF404040;
// Digits of panels and faces take the canvas's initial fill colour.
constexpr QRgb PlainTextColour = 0xFFFFFFFF;

constexpr qreal RingWidth = 8.0;
constexpr int DiscInset = 50;
constexpr int CellDigitSize = 21;
constexpr int PanelDigitSize = 27;
constexpr int FaceDigitSize = 33;

struct TDiscColours {
  QRgb Disc;
  QRgb Text;
};
// Indexed by the cell state value Alive + 2 * Red.
constexpr std::array<TDiscColours, 4> DiscColours{{
    {0xFF252525, 0xFFFFFFFF},  // neither
    {0xFF00FF00, 0xFF000000},  // Alive
    {0xFFFF0000, 0xFFFFFFFF},  // Red
    {0xFFFFFF00, 0xFF000000},  // both
}};

// For the cell picture without disc, or without digit.
constexpr int NoDisc = -1;
constexpr int NoDigit = -1;

QImage MakeScratch(int aSide) {
  QImage scratch(aSide, aSide, QImage::Format_ARGB32_Premultiplied);
  scratch.fill(Qt::transparent);
  return scratch;
}

void WriteDigit(QPainter& aPainter, int aDigit, int aPixelSize, QRgb aColour, int aWidth, int aHeight) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(aPixelSize);
  aPainter.setFont(font);
  aPainter.setPen(QColor::fromRgba(aColour));
  aPainter.drawText(QRectF(0, 0, aWidth, aHeight), Qt::AlignCenter, QString::number(aDigit));
}

QPoint QuarterOrigin(int anIndex, int aSide) { return {aSide * (anIndex % 2), aSide * (anIndex / 2)}; }

// The cell picture of PaintCellOn, from the values it takes of the cell: a
// state value 0 to 3 (or NoDisc) and the digit to write (or NoDigit).
void PaintCellPicture(QImage& aCanvas, const TRect& aBounds, bool aClear, int aState, int aDigit) {
  const int w = aBounds.Width();
  const int h = aBounds.Height();
  if (aClear) aCanvas.fill(QColor::fromRgba(CellBackgroundColour));
  QPainter painter(&aCanvas);
  if (aClear && w > 0 && h > 0) {
    // The frame is the one-pixel border of the pixel area aBounds covers:
    // columns Left and Right - 1, rows Top and Bottom - 1, so that on the
    // cell scratch its right and bottom lines end at the scratch's edge.
    // Drawn aliased it lands whole on those pixels instead of smearing
    // half-grey over two; an aliased outline of a QRect covers one pixel more
    // than the rectangle's size.
    painter.setPen(QPen(QColor::fromRgba(FrameColour), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(aBounds.Left, aBounds.Top, w - 1, h - 1));
  }
  if (aState == NoDisc) return;
  painter.setRenderHint(QPainter::Antialiasing);

  const TDiscColours colours = DiscColours[static_cast<std::size_t>(aState)];
  // The disc is inset from the canvas origin, whatever the Left and Top of
  // aBounds; in cells under 101 pixels it would be empty or inverted, and
  // nothing is drawn for it.
  const QRectF disc(DiscInset, DiscInset, w - 2 * DiscInset, h - 2 * DiscInset);
  if (disc.width() > 0 && disc.height() > 0) {
    // The fill covers the inner half of the ring's stroke.
    painter.setPen(QPen(QColor::fromRgba(RingColour), RingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colours.Disc));
    painter.drawEllipse(disc);
  }
  if (aDigit != NoDigit) WriteDigit(painter, aDigit, CellDigitSize, colours.Text, w, h);
}

// ---- sprites ------------------------------------------------------------------

// A rendered picture: Image lands with its top-left at At, in the coordinates
// of what it was made for (a cell, a panel or a face). Changes is where
// putting it may change the area beneath: for a whole cell picture, where it
// differs from the empty cell; else its own rectangle. A null Image shows
// nothing. Cell sprites of one size with the same Picture show the same
// pixels.
struct TSprite {
  QImage Image;
  QPoint At;
  QRect Changes;
  std::uint64_t Picture = 0;
  [[nodiscard]] QRect Rect() const { return {At, Image.size()}; }
};

// The bounding box of the pixels that are not fully transparent.
QRect VisibleBox(const QImage& anImage) {
  const int width = anImage.width();
  const int height = anImage.height();
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(anImage.constScanLine(y));
    for (int x = 0; x < width; ++x)
      if (line[x] != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = y;
      }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The bounding box of the pixels where two images of one size differ.
QRect DifferenceBox(const QImage& anImage, const QImage& anOther) {
  const int width = anImage.width();
  const int height = anImage.height();
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(anImage.constScanLine(y));
    const auto* other = reinterpret_cast<const QRgb*>(anOther.constScanLine(y));
    for (int x = 0; x < width; ++x)
      if (line[x] != other[x]) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = y;
      }
  }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The visible part of a picture painted on a transparent image, whose
// top-left sits at anOrigin.
TSprite Cropped(const QImage& anImage, QPoint anOrigin = {}) {
  const QRect box = VisibleBox(anImage);
  if (box.isEmpty()) return {};
  const QRect placed = box.translated(anOrigin);
  return {anImage.copy(box), placed.topLeft(), placed};
}

bool IsOpaque(const QImage& anImage) {
  const int width = anImage.width();
  const int height = anImage.height();
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(anImage.constScanLine(y));
    for (int x = 0; x < width; ++x)
      if (qAlpha(line[x]) != 255) return false;
  }
  return true;
}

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
std::uint32_t PlainCellKey(int aState, int aDigit) {
  return static_cast<std::uint32_t>(aState) | (aDigit == NoDigit ? 0U : 4U | static_cast<std::uint32_t>(aDigit) << 3);
}
constexpr std::size_t PlainCellKeys = 32;
constexpr int CellLayerBits = 3;
constexpr int CellIndexShift = CellLayerBits * CellsPerPanel;

}  // namespace

// ---- the painter's memory ------------------------------------------------------

// The rendered pictures, by size, and what each face last painted where.
// Pictures of sizes no longer painted are dropped once more than a few are
// kept; the collection of pictures on backgrounds is emptied when it grows
// large. Both happen only at the start of a face's paint, so the pointers a
// paint takes into them stay good to its end.
class TCubePainter::TSprites {
 public:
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
      PaintCellPicture(at->second.Ground, TRect{1, 1, aSide, aSide}, true, NoDisc, NoDigit);
    }
    return at->second;
  }

  const TSprite& PlainCell(TCellSprites& aSprites, int aSide, int aState, int aDigit) {
    std::optional<TSprite>& slot = aSprites.Plain[PlainCellKey(aState, aDigit)];
    if (!slot) {
      QImage image = MakeScratch(aSide);
      PaintCellPicture(image, TRect{1, 1, aSide, aSide}, true, aState, aDigit);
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
                         aDigits[static_cast<std::size_t>(i)]);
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
  const TScaledBackground& ScaledBackground(std::size_t aPanel, const TBackground& aBackground, bool aTurned,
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
};

// ---- painting -------------------------------------------------------------------

EBitmapLoadError::EBitmapLoadError(const std::string& aFileName)
    : std::runtime_error("Loading bitmap failed (" + aFileName + ")."), FFileName(aFileName) {}

bool FileExists(const QString& aName) {
  if (aName.isEmpty()) return false;
  const QFileInfo info(aName);
  return info.exists() && info.isFile();
}

TCubePainter::TCubePainter(TCubeLife& aCube) : FCube(aCube), FSprites(std::make_unique<TSprites>()) {}

TCubePainter::~TCubePainter() = default;

void TCubePainter::PaintCellOn(const TCubeCell& aCell, QImage& aCanvas, const TRect& aBounds, bool aClear) {
  PaintCellPicture(aCanvas, aBounds, aClear, aCell.State(), aCell.ShowNumbers() ? aCell.Cell() : NoDigit);
}

void TCubePainter::PaintPanelOn(const TCubePanel& aPanel, QImage& aCanvas, const TRect& aBounds) {
  if (aBounds.Width() / 2 <= 0 || aCanvas.isNull()) return;
  PaintPanelWith(aPanel, aCanvas, aBounds, KeepBackground(aPanel));
}

void TCubePainter::PaintPanelWith(const TCubePanel& aPanel, QImage& aCanvas, const TRect& aBounds,
                                  const TBackground& aBackground) {
  const int s = aBounds.Width() / 2;
  if (s <= 0 || aCanvas.isNull()) return;
  QImage scratch = MakeScratch(s);
  bool clear = true;

  QPainter painter(&aCanvas);
  if (!aBackground.Plain.isNull()) {
    const QImage& image = aPanel.Face() == 2 || aPanel.Face() == 4 ? aBackground.Turned : aBackground.Plain;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(aBounds.Left, aBounds.Top, aBounds.Width(), aBounds.Height()), image,
                      QRectF(image.rect()));
    clear = false;
  }
  // Without a clear each cell draws over the last one's disc at the same
  // place, and the scratch's transparent rest lets the background through.
  const TRect cellBounds{1, 1, s, s};
  for (int i = 0; i < CellsPerPanel; ++i) {
    PaintCellOn(*aPanel.GetCell(i), scratch, cellBounds, clear);
    painter.drawImage(QuarterOrigin(i, s), scratch);
  }
  if (aPanel.ShowNumbers()) {
    painter.setRenderHint(QPainter::Antialiasing);
    WriteDigit(painter, aPanel.Panel(), PanelDigitSize, PlainTextColour, aBounds.Width(), aBounds.Height());
  }
}

void TCubePainter::PaintFaceOn(int aFace, QImage& aCanvas, const TRect& aBounds) {
  const TCubeFace* face = FCube.GetFace(aFace);
  const int p = aBounds.Width() / 2;
  if (face == nullptr || aCanvas.isNull() || p <= 0) return;
  // Every panel keeps its background first, in order, as painting panel by
  // panel would: a load error leaves the canvas untouched.
  static const TBackground none;
  TPanelBackgrounds backgrounds{&none, &none, &none, &none};
  if (p / 2 > 0)
    for (int j = 0; j < PanelsPerFace; ++j)
      backgrounds[static_cast<std::size_t>(j)] = &KeepBackground(*face->GetPanel(j));
  if (PaintFaceFromSprites(*face, aCanvas, aBounds, backgrounds)) return;
  FSprites->Record(aFace) = {};
  PaintFacePlain(*face, aCanvas, aBounds, backgrounds);
}

void TCubePainter::PaintFacePlain(const TCubeFace& aFace, QImage& aCanvas, const TRect& aBounds,
                                  const TPanelBackgrounds& aBackgrounds) {
  const int p = aBounds.Width() / 2;
  QImage scratch = MakeScratch(p);
  QPainter painter(&aCanvas);
  const TRect panelBounds{0, 0, p, p};
  for (int j = 0; j < PanelsPerFace; ++j) {
    PaintPanelWith(*aFace.GetPanel(j), scratch, panelBounds, *aBackgrounds[static_cast<std::size_t>(j)]);
    painter.drawImage(QuarterOrigin(j, p), scratch);
  }
  if (aFace.ShowNumbers()) {
    painter.setRenderHint(QPainter::Antialiasing);
    WriteDigit(painter, aFace.Face(), FaceDigitSize, PlainTextColour, aBounds.Width(), aBounds.Height());
  }
}

// The face's picture from sprites, exactly as the plain composition makes it.
// Without background a panel's quarter is its four whole cell pictures; on a
// background it is the scaled image with the cells' rings, discs and digits
// over it. Then come the panel digits and the face digit. An area is redrawn
// by putting back what lies beneath it and the sprites over that, so any
// area can be redrawn alone as long as every pixel a digit touches is one
// that the face's picture covers (no odd row or column left between cells).
bool TCubePainter::PaintFaceFromSprites(const TCubeFace& aFace, QImage& aCanvas, const TRect& aBounds,
                                        const TPanelBackgrounds& aBackgrounds) {
  if (aCanvas.format() != QImage::Format_ARGB32_Premultiplied || aCanvas.devicePixelRatio() != 1.0) return false;
  const int p = aBounds.Width() / 2;
  const int s = p / 2;
  if (s <= 0) return false;
  TSprites& sprites = *FSprites;
  sprites.Trim();

  struct TPanelLook {
    QPoint Origin;
    std::uint64_t Load = 0;
    const QImage* Background = nullptr;
    std::array<TSprites::TCellRecord, CellsPerPanel> Cells{};
    std::array<const TSprite*, CellsPerPanel> CellSprites{};
    bool Digit = false;
    const TSprite* DigitSprite = nullptr;
  };
  // Digits are rendered only when shown now, or shown in the picture that
  // this paint may build on.
  TSprites::TFaceRecord& record = sprites.Record(aFace.Face());
  // Drawing through a painter open on the canvas leaves its cacheKey alone:
  // while one is open the paint neither builds on nor leaves a key to build on.
  const bool painterOpen = aCanvas.paintingActive();
  const bool recordFits = !painterOpen && record.CanvasKey != 0 && record.CanvasKey == aCanvas.cacheKey() &&
                          record.Bounds == aBounds;
  static const TSprite noDigit;

  std::array<TPanelLook, PanelsPerFace> panels;
  TSprites::TCellSprites& cellSprites = sprites.CellsOfSide(s);
  const QRect cellsArea(0, 0, 2 * s, 2 * s);
  bool backgroundBefore = false;
  for (int j = 0; j < PanelsPerFace; ++j) {
    const TCubePanel& panel = *aFace.GetPanel(j);
    const TBackground& background = *aBackgrounds[static_cast<std::size_t>(j)];
    TPanelLook& look = panels[static_cast<std::size_t>(j)];
    look.Origin = QuarterOrigin(j, p);
    const bool onBackground = !background.Plain.isNull();
    if (onBackground) {
      const auto& scaled = sprites.ScaledBackground(static_cast<std::size_t>(aFace.Face() * PanelsPerFace + j),
                                                    background, aFace.Face() == 2 || aFace.Face() == 4, p);
      // Through a transparent part the panel before would show.
      if (!scaled.Opaque) return false;
      look.Load = background.Load;
      look.Background = &scaled.Image;
    } else if (p % 2 == 1 && backgroundBefore) {
      // The odd row and column would keep the background before.
      return false;
    }
    backgroundBefore = backgroundBefore || onBackground;

    std::array<int, CellsPerPanel> states{};
    std::array<int, CellsPerPanel> digits{};
    std::uint32_t layers = 0;
    TSprites::TPanelScratch scratch;
    for (int i = 0; i < CellsPerPanel; ++i) {
      const TCubeCell& cell = *panel.GetCell(i);
      const auto at = static_cast<std::size_t>(i);
      states[at] = cell.State();
      digits[at] = cell.ShowNumbers() ? i : NoDigit;
      const TSprite* sprite = nullptr;
      if (onBackground) {
        layers |= (static_cast<std::uint32_t>(states[at]) | (cell.ShowNumbers() ? 4U : 0U)) << (CellLayerBits * i);
        const std::uint32_t key = layers | static_cast<std::uint32_t>(i) << CellIndexShift;
        sprite = &sprites.CellOnBackground(cellSprites, s, key, states, digits, i, scratch);
      } else {
        sprite = &sprites.PlainCell(cellSprites, s, states[at], digits[at]);
      }
      look.Cells[at] = {sprite->Picture, sprite->Changes};
      look.CellSprites[at] = sprite;
    }

    look.Digit = panel.ShowNumbers();
    const bool digitShown = look.Digit || (recordFits && record.PanelDigits[static_cast<std::size_t>(j)]);
    look.DigitSprite = digitShown ? &sprites.PanelDigit(p, j) : &noDigit;
    // Without background the panel's odd row and column stay transparent
    // on its scratch, unless the digit reaches them.
    if (look.Digit && !onBackground && !look.DigitSprite->Image.isNull() &&
        !cellsArea.contains(look.DigitSprite->Rect()))
      return false;
  }
  const bool faceDigit = aFace.ShowNumbers();
  const TSprite& faceDigitSprite = faceDigit || (recordFits && record.FaceDigit)
                                      ? sprites.FaceDigit(aBounds.Width(), aBounds.Height(), aFace.Face())
                                      : noDigit;

  // Whether the face's picture covers every pixel of aRect on the canvas.
  const auto covered = [&](QRect aRect) {
    aRect &= aCanvas.rect();
    long long area = 0;
    for (const TPanelLook& look : panels) {
      if (look.Background != nullptr) {
        const QRect part = aRect & QRect(look.Origin, QSize(p, p));
        area += static_cast<long long>(part.width()) * part.height();
        continue;
      }
      for (int i = 0; i < CellsPerPanel; ++i) {
        const QRect part = aRect & QRect(look.Origin + QuarterOrigin(i, s), QSize(s, s));
        area += static_cast<long long>(part.width()) * part.height();
      }
    }
    return area == static_cast<long long>(aRect.width()) * aRect.height();
  };

  // Redraws aRect (canvas coordinates) of the face, the face digit over it
  // when asked.
  const auto compose = [&](TPixels& aPixels, const QRect& aRect, bool aWithFaceDigit) {
    for (const TPanelLook& look : panels) {
      const QRect area = aRect & QRect(look.Origin, QSize(p, p));
      if (area.isEmpty()) continue;
      if (look.Background != nullptr) aPixels.Copy(*look.Background, look.Origin, area);
      for (int i = 0; i < CellsPerPanel; ++i) {
        const TSprite& cell = *look.CellSprites[static_cast<std::size_t>(i)];
        if (cell.Image.isNull()) continue;
        const QPoint at = look.Origin + QuarterOrigin(i, s) + cell.At;
        if (look.Background != nullptr)
          aPixels.Blend(cell.Image, at, area);
        else
          aPixels.Copy(cell.Image, at, area);
      }
      if (look.Digit && !look.DigitSprite->Image.isNull())
        aPixels.Blend(look.DigitSprite->Image, look.Origin + look.DigitSprite->At, area);
    }
    if (aWithFaceDigit && faceDigit && !faceDigitSprite.Image.isNull())
      aPixels.Blend(faceDigitSprite.Image, faceDigitSprite.At, aRect);
  };

  std::array<std::uint64_t, PanelsPerFace> loads{};
  for (std::size_t j = 0; j < loads.size(); ++j) loads[j] = panels[j].Load;
  const bool buildOn =
      recordFits && record.Loads == loads && (faceDigitSprite.Image.isNull() || covered(faceDigitSprite.Rect()));

  if (buildOn) {
    QVarLengthArray<QRect, 24> dirty;
    for (std::size_t j = 0; j < panels.size(); ++j) {
      const TPanelLook& look = panels[j];
      for (std::size_t i = 0; i < look.Cells.size(); ++i) {
        const TSprites::TCellRecord& before = record.Cells[j][i];
        if (before.Picture == look.Cells[i].Picture) continue;
        dirty.append((before.Changes | look.Cells[i].Changes)
                         .translated(look.Origin + QuarterOrigin(static_cast<int>(i), s)));
      }
      if (record.PanelDigits[j] != look.Digit) dirty.append(look.DigitSprite->Rect().translated(look.Origin));
    }
    if (record.FaceDigit != faceDigit) dirty.append(faceDigitSprite.Rect());
    if (dirty.isEmpty()) return true;
    record.CanvasKey = 0;  // until the paint is complete
    TPixels pixels(aCanvas);
    for (const QRect& area : dirty)
      if (!area.isEmpty()) compose(pixels, area, true);
  } else {
    record.CanvasKey = 0;
    TPixels pixels(aCanvas);
    compose(pixels, QRect(0, 0, 2 * p, 2 * p), false);
    if (faceDigit && !faceDigitSprite.Image.isNull())
      pixels.Blend(faceDigitSprite.Image, faceDigitSprite.At, pixels.Rect());
  }

  record.Bounds = aBounds;
  record.Loads = loads;
  for (std::size_t j = 0; j < panels.size(); ++j) {
    record.Cells[j] = panels[j].Cells;
    record.PanelDigits[j] = panels[j].Digit;
  }
  record.FaceDigit = faceDigit;
  record.CanvasKey = painterOpen ? 0 : aCanvas.cacheKey();
  return true;
}

void TCubePainter::PaintOn(QImage* aCanvas, const TRect& aBounds) {
  if (aCanvas == nullptr || aCanvas->isNull() || aBounds.Width() <= 0 || aBounds.Height() <= 0) return;
  const int a = NarrowToNet(aBounds).Width() / 4;
  if (a <= 0) return;
  QImage scratch = MakeScratch(a);
  QPainter painter(aCanvas);
  const TRect faceBounds{0, 0, a, a};
  for (int k = 0; k < FaceCountOfCube; ++k) {
    PaintFaceOn(k, scratch, faceBounds);
    const TNetPosition at = NetPositions[static_cast<std::size_t>(k)];
    painter.drawImage(QPoint(at.Column * a, at.Row * a), scratch);
  }
}

bool TCubePainter::HasBackground(int aFace, int aPanel) const {
  if (aFace < 0 || aFace >= FaceCountOfCube || aPanel < 0 || aPanel >= PanelsPerFace) return false;
  return !FBackgrounds[static_cast<std::size_t>(aFace * PanelsPerFace + aPanel)].Plain.isNull();
}

// Loads the panel's pair when the name chain names an existing file and the
// pair is empty; releases it when the name no longer denotes one. A loaded
// pair is never re-read, so a changed file shows only after a release.
//
// A file that exists but cannot be decoded throws EBitmapLoadError once. The
// painter then remembers it by name, size and modification time and treats
// it as absent (no background, no throw) until it changes or a paint finds it
// gone: the animation repaints 20 times a second, and its caller can report
// the failure once and keep painting.
const TCubePainter::TBackground& TCubePainter::KeepBackground(const TCubePanel& aPanel) {
  TBackground& background = FBackgrounds[static_cast<std::size_t>(aPanel.Face() * PanelsPerFace + aPanel.Panel())];
  const std::string name = aPanel.GetBackgroundName();
  const QString file = QString::fromStdString(name);
  const bool exists = FileExists(file);
  if (!exists) {
    background = {};
    if (FFailedFile && FFailedFile->Name == file) FFailedFile.reset();
    return background;
  }
  if (!background.Plain.isNull() && !background.Turned.isNull()) return background;

  const QFileInfo info(file);
  if (FFailedFile && FFailedFile->Name == file && FFailedFile->Size == info.size() &&
      FFailedFile->Modified == info.lastModified())
    return background;
  QImage plain;
  if (!plain.load(file)) {
    FFailedFile = TFailedFile{file, info.size(), info.lastModified()};
    throw EBitmapLoadError(name);
  }
  FFailedFile.reset();
  plain = std::move(plain).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Panels that read the same picture share its pixels (and its turned
  // copy), which also lets them share the drawing of it.
  const auto same = std::find_if(FBackgrounds.begin(), FBackgrounds.end(),
                                 [&](const TBackground& anOther) { return anOther.Load != 0 && anOther.Plain == plain; });
  if (same != FBackgrounds.end()) {
    background = {same->Plain, same->Turned, ++FLoads};
  } else {
    QImage turned = plain.transformed(QTransform().rotate(90));
    background = {std::move(plain), std::move(turned), ++FLoads};
  }
  return background;
}

}  // namespace tevix
