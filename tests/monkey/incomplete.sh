#!/usr/bin/env bash
# The monkey over an installation that lacks a plug-in (PvReoBar.orx, which runs the replayed script's
# command): making the road and replaying each end at once, naming the file, and nothing passes. A replay
# of a folder without scripts plays nothing either, and fails.
#   incomplete.sh <road_monkey> <bin folder> <road folder> <script>
set -u
monkey=$1 bin=$(cd "$2" && pwd) road=$3 script=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for f in "$bin"/*; do
  [ "$(basename "$f")" = PvReoBar.orx ] || ln -s "$f" "$work/bin/"
done
failed=0
expect_refused() {  # what, then the command
  local what=$1 out rc
  shift
  out=$(ORVA_BIN="$work/bin" "$@" 2>&1)
  rc=$?
  if [ "$rc" -ne 0 ] && grep -q "lacks 1 of the installation's files: PvReoBar.orx " <<<"$out"; then
    echo "ok: $what is refused, naming PvReoBar.orx"
  else
    echo "FAILED: $what (exit code $rc):"
    echo "$out" | tail -20
    failed=1
  fi
}
expect_refused "making the road" "$monkey" road "$work/road"
expect_refused "a replay" "$monkey" replay --road "$road" "$script"
mkdir "$work/none"
if out=$("$monkey" replay --road "$road" "$work/none" 2>&1); then
  echo "FAILED: a replay of no scripts passes: $out"
  failed=1
else
  echo "ok: a replay of no scripts fails"
fi
exit "$failed"
