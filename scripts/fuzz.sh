#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a few seconds (first argument) over its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-5}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
status=0
for f in build-fuzz/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f"); name=${name#fuzz_}
  corpus=$(grep -E "^${name}=" build-fuzz/fuzz/corpora.txt | cut -d= -f2- || true)
  work=$(mktemp -d)
  echo "fuzz: $name for ${secs}s"
  if ! "$f" -max_total_time="$secs" -rss_limit_mb=2048 -print_final_stats=0 "$work" ${corpus:+"$corpus"} >"$work.log" 2>&1; then
    tail -n 40 "$work.log"; status=1
  fi
  rm -rf "$work" "$work.log"
done
exit $status
