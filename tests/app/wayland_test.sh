#!/usr/bin/env bash
# kavel on a Wayland display: a headless weston stands in for the desktop.
# The window opens with its remembered size (Wayland places it), the exit
# saves, and the remembered position stays as it was, since Wayland lets no
# program learn where its window is. Skipped without weston or Qt's Wayland
# platform.
# wayland_test.sh <kavel executable>
set -euo pipefail

kavel=$1
skip=77

command -v weston >/dev/null || { echo "weston is missing"; exit $skip; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null \
  || { echo "Qt's Wayland platform (qt6-wayland) is missing"; exit $skip; }

work=$(mktemp -d)
weston_pid=
kavel_pid=
cleanup() {
  for pid in $kavel_pid $weston_pid; do kill -TERM "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

runtime="$work/runtime"
mkdir -m 700 "$runtime"
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket=kavel-test --idle-time=0 \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
disown "$weston_pid"
for _ in $(seq 100); do
  [[ -S "$runtime/kavel-test" ]] && break
  sleep 0.1
done
[[ -S "$runtime/kavel-test" ]] || { echo "weston did not start"; cat "$work/weston.log"; exit 1; }

book="$work/book"
mkdir "$book"
printf '[app]\r\nrun=1\r\nverion=21\r\n[window]\r\ntop=300\r\nleft=900\r\nbottom=800\r\nright=1600\r\n' >"$book/kavel.ini"

env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=kavel-test QT_QPA_PLATFORM=wayland \
  "$kavel" --data-folder "$book" >"$work/kavel.log" 2>&1 &
kavel_pid=$!
for _ in $(seq 200); do
  [[ -d "$book/data/user" ]] && break
  sleep 0.1
done
[[ -d "$book/data/user" ]] || { echo "kavel showed no window"; cat "$work/kavel.log"; exit 1; }
sleep 0.5  # the window reaches the compositor
kill -TERM "$kavel_pid"
status=0
wait "$kavel_pid" || status=$?
kavel_pid=
[[ $status -eq 0 ]] || { echo "kavel ended with $status"; cat "$work/kavel.log"; exit 1; }

placement=$(tr -d '\r' <"$book/kavel.ini" | grep -E '^(top|left|bottom|right)=' | tr '\n' ' ')
[[ "$placement" == "top=300 left=900 bottom=800 right=1600 " ]] || {
  echo "the placement saved under Wayland is $placement"
  cat "$work/kavel.log"
  exit 1
}
[[ -f "$book/kavel.dat" ]] || { echo "the book was not saved"; exit 1; }
