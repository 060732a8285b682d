#!/bin/bash
# Start-up time and resident memory of the game's window, measured from
# outside: each run starts the release build on a fresh data folder under its
# own Xvfb, reads the program's "first frame on screen" line and samples the
# resident set a few seconds in. Prints the median of each.
#   bench/startup_window.sh [runs] [map]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
map=${2:-1}
program=build/release/freshstand
[ -x "$program" ] || { echo "$program: build the release preset first" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is needed (apt-get install -y xvfb)" >&2; exit 2; }

work=$(mktemp -d)
number=$((90 + RANDOM % 9))
display=:$number
Xvfb "$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for ((t = 0; t < 100; t++)); do [ -S /tmp/.X11-unix/X$number ] && break; sleep 0.1; done

median() { sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
for ((i = 0; i < runs; i++)); do
  rm -rf "$work/data"
  DISPLAY=$display "$program" --map "$map" --data-dir "$work/data" --seconds 4 --verbose \
    2>"$work/log.$i" >/dev/null &
  pid=$!
  sleep 3
  awk '/^VmRSS/{print $2}' "/proc/$pid/status" >>"$work/rss" || true
  wait "$pid" || { echo "run $i failed:" >&2; grep -v '^ALSA' "$work/log.$i" >&2; exit 1; }
  sed -n 's/.*first frame on screen \([0-9]*\) ms after start.*/\1/p' "$work/log.$i" >>"$work/first"
done
echo "first frame on screen: median $(median <"$work/first") ms over $runs runs"
echo "resident memory at 3 s: median $(($(median <"$work/rss") / 1024)) MB"
