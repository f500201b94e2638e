#!/usr/bin/env bash
# The road's bar example sets what it relies on: in one installation (one registry), after a run whose bar
# sheet was left on another diameter, examples/place-bar.scr runs as on a fresh one, twice over.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for v in $(env | sed -n 's/^\(ORVA_[A-Z_]*\)=.*/\1/p'); do unset "$v"; done
bash scripts/install.sh "$tmp/orva" > "$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }
mkdir "$tmp/work" && cd "$tmp/work"
run() {  # name, script: the host's exit code must be 0
  "$tmp/orva/orva" /b "$2" > "$1.log" 2>&1 || { tail -30 "$1.log"; echo "$1: exit code $?"; return 1; }
}
run element "$root/examples/place-bar-element.scr"
# The bar sheet left on 16 mm by an earlier run (what that run did with it does not matter here).
sed 's/select 1013 "6.0"/select 1013 "16.0"/' "$root/examples/place-bar.scr" > other.scr
grep -q 'select 1013 "16.0"' other.scr || { echo "examples/place-bar.scr sets no diameter"; exit 1; }
"$tmp/orva/orva" /b other.scr > other.log 2>&1 || true
for n in 1 2; do
  run "place-bar-$n" "$root/examples/place-bar.scr"
  [ -s place-bar.dwg ] || { echo "run $n saved no place-bar.dwg"; exit 1; }
  rm -f place-bar.dwg
done
echo "examples/place-bar.scr ran twice after another run in one registry."
