#!/usr/bin/env bash
# The real window under a window manager that draws a frame (twm), run by
# xvfb-run: started and closed five times, its outer bounds in the INI stay
# exactly as they were, the frame stands at Left/Top, and the title bar reads
# exactly the window's caption (no application name appended).
# Usage: bounds_under_wm.sh PATH-TO-tevix3d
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
ini=$work/tevix3d.ini
bounds=(48 29 723 661)
printf '[settings]\r\nLeft=%s\r\nTop=%s\r\nWidth=%s\r\nHeight=%s\r\n\r\n' "${bounds[@]}" > "$ini"

# twm's own fonts are not installed everywhere; "fixed" is (xfonts-base).
printf '%s\n' RandomPlacement NoGrabServer 'TitleFont "fixed"' 'ResizeFont "fixed"' \
  'MenuFont "fixed"' 'IconFont "fixed"' 'IconManagerFont "fixed"' > "$work/twmrc"
LC_ALL=C twm -f "$work/twmrc" >/dev/null 2>&1 &
pids+=($!)

key() { tr -d '\r' < "$ini" | sed -n "s/^$1=//p"; }
value() { sed -n "s/^ *$1: *//p" <<< "$2" | head -n 1; }
# The outer bounds of the window manager's frame around a window, border
# included, and the border's width: the window's ancestor just below the root.
frame_of() {
  local id=$1 line info border
  while line=$(xwininfo -tree -id "$id" | grep '^ *Parent window id:') && [[ $line != *"(the root window)"* ]]; do
    id=$(sed 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/' <<< "$line")
  done
  info=$(xwininfo -id "$id")
  border=$(value 'Border width' "$info")
  echo "$(( $(value 'Absolute upper-left X' "$info") - border )) $(( $(value 'Absolute upper-left Y' "$info") - border ))" \
    "$(( $(value Width "$info") + 2 * border )) $(( $(value Height "$info") + 2 * border )) $border"
}
# Whether the frame "x y width height border" stands at the bounds. Qt counts
# twm's frame border into the size but not into the corner, so the corner may
# lie the border's width up and left of Left/Top.
at_bounds() {
  local x y width height border
  read -r x y width height border <<< "$1"
  (( x <= bounds[0] && x >= bounds[0] - border && y <= bounds[1] && y >= bounds[1] - border &&
     width == bounds[2] && height == bounds[3] ))
}

for run in 1 2 3 4 5; do
  "$work/tevix3d" &
  app=$!
  pids+=("$app")
  window=
  for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --pid "$app" --name '^Tevix 3D' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || fail "run $run: no window"
  # Wait until the window manager has framed it and the bounds are settled.
  for _ in $(seq 50); do
    got=$(frame_of "$window")
    at_bounds "$got" && break
    sleep 0.1
  done
  at_bounds "$got" || fail "run $run: the frame (x y width height border) is $got, not at ${bounds[*]}"

  for property in _NET_WM_NAME WM_NAME; do
    title=$(xprop -id "$window" "$property")
    [ "$title" = "$property(UTF8_STRING) = \"Tevix 3D: default pattern\"" ] ||
      [ "$title" = "$property(STRING) = \"Tevix 3D: default pattern\"" ] ||
      fail "run $run: $title"
  done

  xdotool mousemove --window "$window" 308 109 click 1  # Exit
  timeout 30 tail --pid "$app" -f /dev/null || fail "run $run: the window did not close"
  wait "$app" || fail "run $run: exit status $?"
  got="$(key Left) $(key Top) $(key Width) $(key Height)"
  [ "$got" = "${bounds[*]}" ] || fail "run $run: the INI holds $got, not ${bounds[*]}"
done
echo "five runs under twm: bounds ${bounds[*]} kept"
