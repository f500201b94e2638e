#!/usr/bin/env bash
# Runs the main job and compares the pictures it draws with the front page's (docs/images/); the window
# snapshots the front page names must be pictures of a window.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp)
status=0
bash scripts/run.sh > "$log" 2>&1 || status=$?
work=$(sed -n 's/^Drawing, DXF and picture written to \(.*\):$/\1/p' "$log" | head -1)
if [ -z "$work" ] || [ ! -d "$work" ]; then cat "$log"; rm -f "$log"; echo "The main job named no scratch folder"; exit 1; fi
if [ "$status" != 0 ]; then tail -40 "$log"; echo "The main job failed (exit code $status): $work"; rm -f "$log"; exit 1; fi
rm -f "$log"
status=0
/usr/bin/python3 scripts/check-doc-images.py docs/images "$work" || status=$?
case "$work" in /tmp/tmp.*) rm -rf "$work" ;; esac
exit "$status"
