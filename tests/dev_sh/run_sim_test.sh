#!/usr/bin/env bash
# ./dev.sh run --sim as a newcomer starts it: a script without windows logs in to the simulated
# drive on COM1 through the script class "Device" and shows the drive's name. The run ends with
# status 0, leaves no process behind, and neither touches the user's settings nor leaves its own.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data_home" "$work/tmp"
status=0
# A session of its own, so that a process the run left behind is found by the session's id.
XDG_DATA_HOME=$work/data_home TMPDIR=$work/tmp setsid --wait bash -c \
  'echo $$ >"$0/session"; exec ./dev.sh run --sim -NoForm -Script:tests/data/sim/drive_name.sct' \
  "$work" >"$work/output" 2>&1 || status=$?
cat "$work/output"
fail() { echo "FAILED: $*" >&2; exit 1; }
[ "$status" -eq 0 ] || fail "status $status"
grep -qF "Information: Simulated drive" "$work/output" || fail "the drive's name was not shown"
left=$(pgrep -s "$(cat "$work/session")" || true)
[ -z "$left" ] || fail "processes left behind: $(ps -o pid=,args= -p "${left//$'\n'/,}")"
[ -z "$(ls -A "$work/data_home")" ] || fail "the user's data folder was written"
[ -z "$(ls -A "$work/tmp")" ] || fail "the run's data folder was left"
echo "passed"
