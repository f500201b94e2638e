#!/usr/bin/env bash
# Runs the command monkey (tests/monkey) on the road's drawings for as long as asked:
#
#   scripts/monkey.sh N [STEPS] [--jobs J] [--first F] [--save-every K] [--road DIR]
#
# N seeds (F, F+1, ..., default F=1), each STEPS random steps (default 2000) on one of the road's drawings
# in turn, J seeds at a time (default 2). The road's drawings are made once into a scratch folder (or taken
# from DIR, as `build/tests/road_monkey road DIR` makes them). A failing seed prints its steps and writes the
# shortest failing step list to tests/monkey/found/. At the end: steps and seeds run, faults, and how often
# each command was reached (those under 100 named).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seeds=${1:?usage: scripts/monkey.sh N [STEPS] [--jobs J] [--first F] [--save-every K] [--road DIR]}
shift
steps=2000
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then steps=$1; shift; fi
jobs=2 first=1 every=25 road=
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs=$2; shift 2 ;;
    --first) first=$2; shift 2 ;;
    --save-every) every=$2; shift 2 ;;
    --road) road=$2; shift 2 ;;
    *) echo "monkey: unknown option $1" >&2; exit 2 ;;
  esac
done
cmake --preset dev >/dev/null
cmake --build build --target monkey -j4 >/dev/null
work=$(mktemp -d)
if [ -z "$road" ]; then
  road="$work/road"
  build/tests/road_monkey road "$road"
fi
drawings=(place-bar.dwg cut-view.dwg bar-table.dwg copy-element.dwg edit-bar.dwg many-bars.dwg)
start=$(date +%s)
for ((s = first; s < first + seeds; s++)); do
  echo "$s ${drawings[$(( (s - 1) % ${#drawings[@]} ))]}"
done | xargs -P "$jobs" -L 1 bash -c '
  root=$0 road=$1 steps=$2 every=$3 work=$4 seed=$5 drawing=$6
  "$root/build/tests/road_monkey" run --road "$road" --drawing "$drawing" --seed "$seed" --steps "$steps" \
    --save-every "$every" --found "$root/tests/monkey/found" --coverage "$work/coverage-$seed.txt" \
    > "$work/seed-$seed.log" 2>&1 || true
  grep -a "^monkey " "$work/seed-$seed.log" | head -1' "$root" "$road" "$steps" "$every" "$work" | cat
end=$(date +%s)
faults=$(cat "$work"/seed-*.log | grep -ac "^monkey .*FAULT" || true)
known=$(cat "$work"/seed-*.log | grep -a "^known open fault" | awk '{s = $4 " " $5; sub(":$", "", s); n[s] += $(NF - 2)} END {for (k in n) print "  " k ": " n[k]}' || true)
cat "$work"/coverage-*.txt 2>/dev/null | awk '{n[$1] += $2} END {for (c in n) print c, n[c]}' | sort > "$work/coverage.txt"
total=$(awk '{t += $2} END {print t + 0}' "$work/coverage.txt")
echo "monkey: $seeds seeds of $steps steps ($total steps counted by command) in $((end - start)) s, $faults faults"
echo "commands reached: $(wc -l < "$work/coverage.txt")"
[ -z "$known" ] || { echo "known open faults seen (tests/monkey/open/known.txt):"; echo "$known"; }
awk '$2 < 100 {print "  reached fewer than 100 times:", $1, $2}' "$work/coverage.txt"
echo "coverage by command: $work/coverage.txt; each seed's log: $work/seed-<n>.log"
