#!/usr/bin/env bash
# Runs the README's "own drawing" lines as a new user types them, from the repository's top folder, with a
# home folder of their own and none of the build's settings in the environment: the installation and the
# start script on examples/row-dimensions.dwg must leave the DXF, the picture and the plotted PDF.
set -euo pipefail
cd "$(dirname "$0")/.."
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
lines=$(awk '/^## Use it on your own drawing/ {s = 1} s && /^```sh$/ {b = 1; next} b && /^```$/ {exit} b' README.md)
[ -n "$lines" ] || { echo "README.md has no sh block under \"Use it on your own drawing\""; exit 1; }
for v in $(env | sed -n 's/^\(ORVA_[A-Z_]*\)=.*/\1/p'); do unset "$v"; done
# Twice over: a second run on the same installation and folder, after the first left its files.
for run in 1 2; do
  (cd "$PWD" && HOME="$home" bash -euo pipefail -c "$lines") > "$home/run$run.log" 2>&1 \
    || { cat "$home/run$run.log"; echo "run $run: the README's lines failed"; exit 1; }
  work="$home/orva-work"
  for f in row-dimensions.dxf row-dimensions.png row-dimensions.pdf orva-host.log; do
    [ -s "$work/$f" ] || { cat "$home/run$run.log"; echo "run $run: $f was not written"; exit 1; }
  done
  head -c 5 "$work/row-dimensions.pdf" | grep -q '%PDF-' || { echo "row-dimensions.pdf is no PDF"; exit 1; }
  [ "$(head -2 "$work/row-dimensions.dxf" | tr -d '\r' | tr '\n' ' ')" = "  0 SECTION " ] \
    || { echo "row-dimensions.dxf is no DXF"; exit 1; }
  # The drawing named on the line is read with the plug-ins loaded: its rebar objects are not proxies.
  if grep -q 'is not loaded: its objects are kept as proxies' "$work/orva-host.log"; then
    cat "$work/orva-host.log"; echo "run $run: the drawing was read before the plug-ins loaded"; exit 1
  fi
  grep -q 'Plotted layout' "$work/orva-host.log" || { cat "$work/orva-host.log"; echo "run $run: nothing plotted"; exit 1; }
  [ -x "$home/orva/orva" ] && [ -s "$home/orva/registry.db" ] || { echo "the installation is incomplete"; exit 1; }
  rm -f "$work"/row-dimensions.{dxf,png,pdf} "$work/orva-host.log"
done
# A module named on the line that cannot be loaded is named by the host, and the run's exit code says so.
status=0
printf 'QUIT\n' > "$home/orva-work/quit.scr"
(cd "$home/orva-work" && HOME="$home" "$home/orva/orva" /ld Nope.orx /b quit.scr) \
  > "$home/nope.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || { cat "$home/nope.log"; echo "a module that cannot be loaded left exit code 0"; exit 1; }
grep -q 'Cannot load the module Nope.orx' "$home/orva-work/orva-host.log" \
  || { cat "$home/orva-work/orva-host.log"; echo "the module that cannot be loaded is not named"; exit 1; }
echo "The README's own-drawing lines ran twice as written; a module that cannot be loaded fails the run."
