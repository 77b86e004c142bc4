#!/usr/bin/env bash
# Shows the smoke program in a real X11 window under Xvfb, takes a
# screenshot of the screen, asks the window to close as a window manager's
# close button would, and checks the exit status; then checks that without
# a reachable display the program says so and exits with status 1.
# Usage: smoke-xvfb.sh <smoke program> <screenshot path>
set -euo pipefail
program=$1
shot=$2
here=$(cd "$(dirname "$0")" && pwd)

set +e
err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:987 "$program" 2>&1 >/dev/null)
status=$?
set -e
[ "$status" -eq 1 ] || { echo "no display: exit status $status, want 1"; exit 1; }
[[ $err == Error:* ]] || { echo "no display: stderr was: $err"; exit 1; }

export NELVI_SMOKE_PROGRAM=$program NELVI_SMOKE_SHOT=$shot NELVI_SUPPORT=$here/../support
xvfb-run -a -s "-screen 0 800x900x24" bash -c '
  set -euo pipefail
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  "$NELVI_SMOKE_PROGRAM" & pid=$!
  for _ in $(seq 100); do
    id=$(xdotool search --name "^nelvi smoke$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window"; kill $pid; exit 1; }
  sleep 1
  import -window root "$NELVI_SMOKE_SHOT"
  python3 -c "import sys; sys.path.insert(0, \"$NELVI_SUPPORT\"); import xsession; xsession.request_close(\"$DISPLAY\", int(\"$id\"))"
  wait $pid
'
colours=$(identify -format %k "$shot")
[ "$colours" -gt 16 ] || { echo "screenshot shows $colours colours: nothing drawn"; exit 1; }
echo "ok: $shot ($colours colours)"
