#include "render/cube_painter.h"

#include <QFileInfo>
#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <QVarLengthArray>

#include "render/cell_picture.h"
#include "render/painter_sprites.h"

namespace tevix {

EBitmapLoadError::EBitmapLoadError(const std::string& aFileName)
    : std::runtime_error("Loading bitmap failed (" + aFileName + ")."), FFileName(aFileName) {}

bool FileExists(const QString& aName) {
  if (aName.isEmpty()) return false;
  const QFileInfo info(aName);
  return info.exists() && info.isFile();
}

TCubePainter::TCubePainter(TCubeLife& aCube) : FCube(aCube), FSprites(std::make_unique<TPainterSprites>(TPalette::Standard)) {}

TCubePainter::~TCubePainter() = default;

void TCubePainter::PaintCellOn(const TCubeCell& aCell, QImage& aCanvas, const TRect& aBounds, bool aClear,
                               TPalette aPalette) {
  PaintCellPicture(aCanvas, aBounds, aClear, aCell.State(), aCell.ShowNumbers() ? aCell.Cell() : NoDigit, aPalette);
}

void TCubePainter::SetPalette(TPalette aPalette) {
  if (aPalette != Palette()) FSprites = std::make_unique<TPainterSprites>(aPalette);
}

TPalette TCubePainter::Palette() const { return FSprites->Palette(); }

void TCubePainter::PaintPanelOn(const TCubePanel& aPanel, QImage& aCanvas, const TRect& aBounds) {
  if (aBounds.Width() / 2 <= 0 || aCanvas.isNull()) return;
  PaintPanelWith(aPanel, aCanvas, aBounds, KeepBackground(aPanel));
}

void TCubePainter::PaintPanelWith(const TCubePanel& aPanel, QImage& aCanvas, const TRect& aBounds,
                                  const TPanelBackground& aBackground) {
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
    PaintCellOn(*aPanel.GetCell(i), scratch, cellBounds, clear, Palette());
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
  static const TPanelBackground none;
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
  TPainterSprites& sprites = *FSprites;
  sprites.Trim();

  struct TPanelLook {
    QPoint Origin;
    std::uint64_t Load = 0;
    const QImage* Background = nullptr;
    std::array<TPainterSprites::TCellRecord, CellsPerPanel> Cells{};
    std::array<const TSprite*, CellsPerPanel> CellSprites{};
    bool Digit = false;
    const TSprite* DigitSprite = nullptr;
  };
  // Digits are rendered only when shown now, or shown in the picture that
  // this paint may build on.
  TPainterSprites::TFaceRecord& record = sprites.Record(aFace.Face());
  // Drawing through a painter open on the canvas leaves its cacheKey alone:
  // while one is open the paint neither builds on nor leaves a key to build on.
  const bool painterOpen = aCanvas.paintingActive();
  const bool recordFits = !painterOpen && record.CanvasKey != 0 && record.CanvasKey == aCanvas.cacheKey() &&
                          record.Bounds == aBounds;
  static const TSprite noDigit;

  std::array<TPanelLook, PanelsPerFace> panels;
  TPainterSprites::TCellSprites& cellSprites = sprites.CellsOfSide(s);
  const QRect cellsArea(0, 0, 2 * s, 2 * s);
  bool backgroundBefore = false;
  for (int j = 0; j < PanelsPerFace; ++j) {
    const TCubePanel& panel = *aFace.GetPanel(j);
    const TPanelBackground& background = *aBackgrounds[static_cast<std::size_t>(j)];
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
    TPainterSprites::TPanelScratch scratch;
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
        const TPainterSprites::TCellRecord& before = record.Cells[j][i];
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
const TPanelBackground& TCubePainter::KeepBackground(const TCubePanel& aPanel) {
  TPanelBackground& background = FBackgrounds[static_cast<std::size_t>(aPanel.Face() * PanelsPerFace + aPanel.Panel())];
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
                                 [&](const TPanelBackground& anOther) { return anOther.Load != 0 && anOther.Plain == plain; });
  if (same != FBackgrounds.end()) {
    background = {same->Plain, same->Turned, ++FLoads};
  } else {
    QImage turned = plain.transformed(QTransform().rotate(90));
    background = {std::move(plain), std::move(turned), ++FLoads};
  }
  return background;
}

}  // namespace tevix
