#!/usr/bin/env bash
# The real window under a window manager whose focus follows the pointer
# (twm), run by xvfb-run: every right click that does not drag opens the
# context menu and the menu stays open, in the 3D view and in the net, however
# long the button is held; the pointer can go into the menu; a right drag
# opens none.
# Usage: menu_under_wm.sh PATH-TO-tevix3d
set -euo pipefail

exe=$1
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The INI is found beside the executable: a copy in the test's own folder.
cp "$exe" "$work/tevix3d"
# twm's own fonts are not installed everywhere; "fixed" is (xfonts-base).
printf '%s\n' RandomPlacement NoGrabServer 'TitleFont "fixed"' 'ResizeFont "fixed"' \
  'MenuFont "fixed"' 'IconFont "fixed"' 'IconManagerFont "fixed"' > "$work/twmrc"
LC_ALL=C twm -f "$work/twmrc" >/dev/null 2>&1 &
pids+=($!)

"$work/tevix3d" &
app=$!
pids+=("$app")
window=
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --pid "$app" --name '^Tevix 3D' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no window"
sleep 1

# The menu: a window of the program's straight on the root (twm frames the
# main window), shown, larger than a tooltip. Prints its id.
menu() {
  local id
  for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*("tevix3d" "tevix3d").*/\1/p'); do
    local info
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q 'Map State: IsViewable' <<< "$info" || continue
    (( $(sed -n 's/^ *Width: *//p' <<< "$info") > 50 )) && { echo "$id"; return 0; }
  done
  return 1
}
wait_for_menu() {
  for _ in $(seq 20); do menu >/dev/null && return 0; sleep 0.1; done
  return 1
}
wait_without_menu() {
  for _ in $(seq 20); do menu >/dev/null || return 0; sleep 0.1; done
  return 1
}

clicks() {
  local view=$1 i hold
  for i in $(seq 10); do
    hold=$(( i % 3 == 0 ? 300 : i % 3 == 1 ? 10 : 100 ))
    xdotool mousemove --window "$window" $(( 260 + 12 * i )) $(( 330 + 7 * i ))
    sleep 0.3
    xdotool mousedown 3 sleep "0.$(printf '%03d' "$hold")" mouseup 3
    wait_for_menu || fail "$view, click $i (held $hold ms): no menu"
    sleep 0.5
    menu >/dev/null || fail "$view, click $i (held $hold ms): the menu closed by itself"
    # Into the menu, onto its first entry.
    xdotool mousemove_relative 30 12
    sleep 0.5
    menu >/dev/null || fail "$view, click $i: the menu closed when the pointer went into it"
    # The entry's submenu may have opened: Escape closes one menu at a time.
    for _ in 1 2 3; do menu >/dev/null || break; xdotool key Escape; sleep 0.2; done
    wait_without_menu || fail "$view, click $i: Escape left the menu open"
  done
  # A right drag turns the view; it opens no menu.
  xdotool mousemove --window "$window" 300 380 mousedown 3
  for step in 1 2 3 4 5 6; do xdotool mousemove_relative 10 0; sleep 0.05; done
  xdotool mouseup 3
  sleep 0.5
  ! menu >/dev/null || fail "$view: a right drag opened the menu"
}

clicks "the 3D view"
xdotool key v  # the net
sleep 0.5
clicks "the net"
xdotool key ctrl+q
timeout 30 tail --pid "$app" -f /dev/null || fail "the window did not close"
echo "twenty right clicks under twm: the menu every time"
