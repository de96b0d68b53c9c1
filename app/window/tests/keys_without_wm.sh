#!/usr/bin/env bash
# The real window with no window manager, run by xvfb-run: it takes the
# keyboard at start, Enter in a rule field gives the keys back to the view,
# and so does closing P's file dialog. Green rule B3/S238 (which needs no
# count 8) with Enter, P and Escape, then the key 8, then Ctrl+Q: count 8 is
# on in the INI file only if the 8 reached the window's command rather than
# the field, and the window closes only if the keys came back.
# Usage: keys_without_wm.sh PATH-TO-tevix3d
set -euo pipefail

exe=$1
work=$(mktemp -d)
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The INI file is found beside the executable: a copy in the test's own folder.
cp "$exe" "$work/tevix3d"
ini=$work/tevix3d.ini
# P's dialog opens in the Pictures folder of the home folder: the test's own.
export HOME=$work
"$work/tevix3d" &
app=$!
window=
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --pid "$app" --name '^Tevix 3D' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no window"

focus=
for _ in $(seq 50); do
  focus=$(xdotool getwindowfocus 2>/dev/null) || true
  [ "$focus" = "$window" ] && break
  sleep 0.1
done
[ "$focus" = "$window" ] || fail "the keyboard is with window ${focus:-none}, not the program's $window"

# Each step waits a little for the one before on a busy machine: X events
# are queued, but the window handles them only as fast as it is scheduled.
xdotool mousemove --window "$window" 300 18 click 1  # the green rule's field
sleep 0.5
xdotool key --delay 50 ctrl+a
xdotool type --delay 50 'B3/S238'
xdotool key Return
sleep 0.5
xdotool key p
dialog=
for _ in $(seq 50); do
  dialog=$(xdotool search --all --onlyvisible --pid "$app" --name '^Save a picture' 2>/dev/null | head -n 1) || true
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "P opened no dialog"
# The dialog takes the keyboard once it is shown.
for _ in $(seq 50); do
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ] && break
  sleep 0.1
done
xdotool key Escape
closed=
for _ in $(seq 50); do
  xdotool search --all --onlyvisible --pid "$app" --name '^Save a picture' >/dev/null 2>&1 || { closed=1; break; }
  sleep 0.1
done
[ -n "$closed" ] || fail "Escape did not close P's dialog"
for _ in $(seq 50); do
  focus=$(xdotool getwindowfocus 2>/dev/null) || true
  [ "$focus" = "$window" ] && break
  sleep 0.1
done
[ "$focus" = "$window" ] || fail "after P's dialog the keyboard is with window ${focus:-none}, not the program's $window"
sleep 0.5
xdotool key 8
sleep 0.5
xdotool key ctrl+q
timeout 30 tail --pid "$app" -f /dev/null || fail "the window did not close"
wait "$app" || fail "exit status $?"
app=
tr -d '\r' < "$ini" | grep -qx 'UseCount8=1' || fail "key 8 after Enter did not reach the window: $(tr -d '\r' < "$ini" | tr '\n' ' ')"
echo "the window took the keyboard, and Enter and the closing of a dialog gave the keys back"
