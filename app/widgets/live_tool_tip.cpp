#include "app/widgets/live_tool_tip.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace tevix {

namespace {

class TLiveToolTip : public QObject {
 public:
  TLiveToolTip(QWidget* aWidget, std::function<QString()> aText) : QObject(aWidget), FText(std::move(aText)) {
    aWidget->installEventFilter(this);
    aWidget->setToolTip(FText());
  }

 protected:
  bool eventFilter(QObject* aWatched, QEvent* anEvent) override {
    if (anEvent->type() == QEvent::ToolTip) static_cast<QWidget*>(aWatched)->setToolTip(FText());
    return QObject::eventFilter(aWatched, anEvent);
  }

 private:
  std::function<QString()> FText;
};

}  // namespace

void SetLiveToolTip(QWidget* aWidget, std::function<QString()> aText) { new TLiveToolTip(aWidget, std::move(aText)); }

}  // namespace tevix
