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

# Xvfb picks a free display number itself and reports it once it accepts
# clients (xvfb-run -a guesses one from lock files, which races with other
# servers starting at the same time). -noreset: a reset when the last client
# leaves drops a client still in its connection handshake.
work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 800x900x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$work/display" || true
[ -n "$number" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$number
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

"$program" & pid=$!
for _ in $(seq 300); do
  id=$(xdotool search --name "^nelvi smoke$" 2>/dev/null | head -n1 || true)
  [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] || { echo "no window"; kill $pid; exit 1; }
# The window is mapped before it is drawn: wait for the picture.
colours=0
for _ in $(seq 300); do
  import -window root "$shot"
  colours=$(identify -format %k "$shot")
  [ "$colours" -gt 16 ] && break
  sleep 0.1
done
python3 -c "import sys; sys.path.insert(0, sys.argv[1]); import xsession; xsession.request_close(sys.argv[2], int(sys.argv[3]))" \
  "$here/../support" "$DISPLAY" "$id"
wait $pid
[ "$colours" -gt 16 ] || { echo "screenshot shows $colours colours: nothing drawn"; exit 1; }
echo "ok: $shot ($colours colours)"
