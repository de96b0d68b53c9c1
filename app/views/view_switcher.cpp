#include "app/views/view_switcher.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/views/net_view.h"
#include "app/views/viewport3d.h"

namespace tevix {

TViewKind ViewKindFromNumber(int aNumber) {
  switch (aNumber) {
    case 1:
      return TViewKind::Net;
    case 2:
      return TViewKind::Both;
    default:
      return TViewKind::Cube;
  }
}

int ViewKindNumber(TViewKind aKind) { return static_cast<int>(aKind); }

TViewSwitcher::TViewSwitcher(TViewport3D* aCubeView, TNetView* aNetView, bool aGlAvailable, QWidget* aParent)
    : QWidget(aParent), FCubeView(aCubeView), FNetView(aNetView), FGl(aGlAvailable) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FCubeView, 1);
  layout->addWidget(FNetView, 1);
  if (!FGl) FNetView->SetNote(NoGlNote());

  // The two views point at cells alike: a hover in either outlines in both.
  const auto highlight = [this](const TCellAddress& aCell) { SetHighlight(aCell); };
  const auto clear = [this] { SetHighlight(std::nullopt); };
  connect(FNetView, &TNetView::CellHovered, this, highlight);
  connect(FNetView, &TNetView::HoverCleared, this, clear);
  connect(FCubeView, &TViewport3D::CellHovered, this, highlight);
  connect(FCubeView, &TViewport3D::HoverCleared, this, clear);
  Arrange();
}

QString TViewSwitcher::NoGlNote() {
  return tr("The 3D cube is not drawn: no OpenGL context could be had here.");
}

void TViewSwitcher::SetView(TViewKind aKind) {
  if (aKind == FView) return;
  FView = aKind;
  Arrange();
}

void TViewSwitcher::NextView() {
  if (!FGl) return;
  SetView(ViewKindFromNumber((ViewKindNumber(FView) + 1) % 3));
}

void TViewSwitcher::Arrange() {
  const TViewKind shown = Shown();
  const bool cube = shown != TViewKind::Net;
  const bool net = shown != TViewKind::Cube;
  const QWidget* focus = window()->focusWidget();
  const bool focused = focus != nullptr && isAncestorOf(focus);
  FCubeView->setVisible(cube);
  FNetView->setVisible(net);
  SetHighlight(std::nullopt);
  if (net) FNetView->Refresh();
  // A view that had the focus hands it to the one shown, not to the strip.
  if (focused) (cube ? static_cast<QWidget*>(FCubeView) : FNetView)->setFocus();
}

void TViewSwitcher::CubeChanged() {
  if (FNetView->isVisibleTo(this)) FNetView->Refresh();
}

void TViewSwitcher::SetHighlight(const std::optional<TCellAddress>& aCell) {
  FNetView->SetHighlight(aCell);
  FCubeView->SetHighlight(aCell);
}

void TViewSwitcher::SetMarks(const TAreaMarks& aMarks) {
  FNetView->SetMarks(aMarks);
  FCubeView->SetMarks(aMarks);
}

QImage TViewSwitcher::Picture() {
  const TViewKind shown = Shown();
  if (shown == TViewKind::Net) return FNetView->Picture();
  if (shown == TViewKind::Cube) return FCubeView->Picture();
  QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
  picture.fill(QColor::fromRgba(TViewport3D::BackgroundColor));
  QPainter painter(&picture);
  painter.drawImage(FCubeView->geometry(), FCubeView->Picture());
  painter.drawImage(FNetView->geometry().topLeft(), FNetView->Picture());
  return picture;
}

}  // namespace tevix
