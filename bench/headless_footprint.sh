#!/usr/bin/env bash
# The weight of `vigil --headless` watching a folder against `inotifywait -m`
# on the same folder: proportional set size (PSS, from smaps_rollup) and the CPU
# time spent until each is watching (from schedstat, in nanoseconds), the median
# of several starts, with vigil's ratio to its peer.
#   bench/headless_footprint.sh VIGIL [RUNS]
set -euo pipefail
vigil=$1
runs=${2:-7}
command -v inotifywait > /dev/null || { echo "inotifywait is not installed (tools/install-deps)"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vigil-footprint-XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/folder"

# Starts a watcher, waits for the line that says it watches, and prints
# "PSS_kB CPU_ns" of the process at that moment.
measure() {  # ready-text command...
  local ready=$1
  shift
  rm -f "$work/out"
  "$@" > "$work/out" 2>&1 &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 1 500); do
    grep -q "$ready" "$work/out" 2> /dev/null && break
    sleep 0.01
  done
  grep -q "$ready" "$work/out" || { echo "never ready: $*" >&2; cat "$work/out" >&2; exit 1; }
  local pss cpu
  pss=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup")
  cpu=$(awk '{ print $1 }' "/proc/$pid/schedstat")
  kill "$pid"
  wait "$pid" 2> /dev/null || true
  echo "$pss $cpu"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for run in $(seq 1 "$runs"); do
  measure "Started watching" env -u DISPLAY -u WAYLAND_DISPLAY "$vigil" --headless --folder "$work/folder" \
    --interval 60 --unit seconds >> "$work/vigil.txt"
  measure "Watches established" inotifywait -m "$work/folder" >> "$work/peer.txt"
done

report() {  # what column unit
  local ours peer
  ours=$(awk -v c="$2" '{ print $c }' "$work/vigil.txt" | median)
  peer=$(awk -v c="$2" '{ print $c }' "$work/peer.txt" | median)
  awk -v what="$1" -v o="$ours" -v p="$peer" -v u="$3" -v d="$4" \
    'BEGIN { printf "%-16s vigil --headless %10.0f %s   inotifywait -m %10.0f %s   ratio %.2fx\n", what, o / d, u, p / d, u, o / p }'
}
echo "median of $runs starts each:"
report "PSS" 1 kB 1
report "start-up CPU" 2 "us" 1000
