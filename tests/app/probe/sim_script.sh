#!/usr/bin/env bash
# sim_script.sh PROGRAM DRIVE_SIM SCRIPT EXPECTED [PORT]
# Runs PROGRAM -NoForm -NoAuto -Script:SCRIPT as a user starts it, with COM1 led to a drive
# simulator of its own (the drive of the tree file DRIVE_SIM_TREE when that is set, else the
# sample drive), or to the device path PORT, where no drive answers, and compares its standard
# error and exit status with EXPECTED.err and EXPECTED.status (nothing and 0 when there is none).
# The per-user data go to a temporary folder.
set -euo pipefail
program=$1 drive_sim=$2 script=$3 expected=$4 port=${5:-}
work=$(mktemp -d)
sim_pid=
trap '[ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null; rm -rf "$work"' EXIT
if [ -n "$port" ]; then
  mapping="/SerialPorts [D /COM1 '$port' ]"
else
  coproc SIM { exec "$drive_sim" ${DRIVE_SIM_TREE:+"$DRIVE_SIM_TREE"}; }
  sim_pid=$SIM_PID
  { read -r -t 60 _ && read -r -t 60 mapping; } <&"${SIM[0]}" ||
    { echo "the drive simulator did not start" >&2; exit 1; }
fi
mkdir -p "$work/Tavrio/Revuzaviz - 1.0"
echo "[D $mapping ]" >"$work/Tavrio/Revuzaviz - 1.0/ViewConfig.ini"
status=0
XDG_DATA_HOME=$work timeout 300 "$program" -NoForm -NoAuto "-Script:$script" \
  >/dev/null 2>"$work/errors" || status=$?
expected_errors=$(cat "$expected.err" 2>/dev/null || true)
expected_status=$(cat "$expected.status" 2>/dev/null || echo 0)
errors=$(cat "$work/errors")
if [ "$errors" != "$expected_errors" ]; then
  printf 'standard error:\n%s\nexpected:\n%s\n' "$errors" "$expected_errors" >&2
  exit 1
fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status" >&2
  exit 1
fi
