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

printf 'RandomPlacement\nNoGrabServer\n' > "$work/twmrc"
twm -f "$work/twmrc" &
pids+=($!)

key() { tr -d '\r' < "$ini" | sed -n "s/^$1=//p"; }
frame_value() { sed -n "s/^ *$1: *//p" <<< "$2" | head -n 1; }

for run in 1 2 3 4 5; do
  "$work/tevix3d" &
  app=$!
  pids+=("$app")
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" --name '^Tevix 3D' | head -n 1) ||
    fail "run $run: no window"
  # Wait until the window manager has framed it and the bounds are settled.
  for _ in $(seq 50); do
    frame=$(xwininfo -frame -id "$window")
    [ "$(frame_value 'Absolute upper-left X' "$frame")" = "${bounds[0]}" ] &&
      [ "$(frame_value Height "$frame")" = "${bounds[3]}" ] && break
    sleep 0.1
  done
  got="$(frame_value 'Absolute upper-left X' "$frame") $(frame_value 'Absolute upper-left Y' "$frame")"
  got="$got $(frame_value Width "$frame") $(frame_value Height "$frame")"
  [ "$got" = "${bounds[*]}" ] || fail "run $run: the frame stands at $got, not ${bounds[*]}"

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
