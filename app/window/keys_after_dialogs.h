#pragma once
// Gives the keyboard back to a window when a dialog over it closes. Without
// a window manager, and under some, the X focus falls to the root window
// when a modal dialog goes (P's file dialog, a message box), and the keys
// then do nothing until the user clicks the window again. Once no dialog or
// menu is left open, the window is made active again and told to hand the
// keys on (to the view shown).

#include <QObject>

#include <functional>

class QWidget;

namespace tevix {

class TKeysAfterDialogs : public QObject {
  Q_OBJECT

 public:
  // Watches every dialog of the application for those over aWindow, which
  // owns this; aGiveKeys puts the keyboard focus where it belongs.
  TKeysAfterDialogs(QWidget* aWindow, std::function<void()> aGiveKeys);
  ~TKeysAfterDialogs() override;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* anEvent) override;

 private:
  void GiveKeysBack();

  QWidget* FWindow;
  std::function<void()> FGiveKeys;
};

}  // namespace tevix
