#!/usr/bin/env bash
# Counts the system calls of one check of a folder by the watch with strace -c:
# the probe runs 0 and N checks, and the difference over N is the calls of one
# check. Fails when an unchanged folder's check takes more than 4 calls, or a
# check that reads the folder (100 entries) more than 8.
#   bench/watch_syscalls.sh PROBE [CHECKS]
set -euo pipefail
probe=$1
checks=${2:-1000}
command -v strace > /dev/null || { echo "strace is not installed (tools/install-deps)"; exit 77; }
strace -f -o /dev/null true 2> /dev/null || { echo "strace cannot trace here (ptrace refused)"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vigil-syscalls-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
for i in $(seq 1 100); do : > "$work/folder/file-$i"; done

calls() {  # checks time -> total system calls of the probe
  ASAN_OPTIONS=detect_leaks=0 strace -c -f -o "$work/count" "$probe" "$work/folder" "$1" "$2" > /dev/null
  awk '$NF == "total" { print $4 }' "$work/count"
}

status=0
for case in "settled 4 check of an unchanged folder" "unsettled 8 check that reads the folder"; do
  read -r time limit what <<< "$case"
  base=$(calls 0 "$time")
  many=$(calls "$checks" "$time")
  per_check=$(awk -v a="$base" -v b="$many" -v n="$checks" 'BEGIN { printf "%.2f", (b - a) / n }')
  echo "$what: $per_check system calls (at most $limit)"
  awk -v p="$per_check" -v l="$limit" 'BEGIN { exit !(p <= l) }' || status=1
done
exit $status
