#!/usr/bin/env bash
# Builds the libFuzzer targets and fuzzes each one under AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   scripts/fuzz.sh [SECONDS] [--jobs J]       each target SECONDS (default 5) from its seed corpus (CI), J at
#                                              a time (default: half the cores, within the free memory)
#   scripts/fuzz.sh --long N [--jobs J] [NAME...]
#                                              each target (or the named ones) N minutes, J at a time
#                                              (default 1), keeping what it learnt in build-fuzz/fuzz-work/
#
# The build runs as many jobs as there are cores, fewer when free memory would not give each instrumented
# compile or link about 1.5 GB (ORVA_BUILD_JOBS sets the number).
#
# Every input gets at most 5 seconds and 2 GB, so a hang, a blow-up, a crash or a leak fails the run; the
# input that did it is kept in build-fuzz/fuzz-findings/<name>/ (add it to the target's corpus once fixed).
# A line per target gives its figures: inputs run, inputs per second, coverage, features, corpus, memory.
set -euo pipefail
cd "$(dirname "$0")/.."

secs=5
jobs=
long=0
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --long) long=1; secs=$(( ${2:?--long takes minutes} * 60 )); shift 2 ;;
    --jobs) jobs=${2:?--jobs takes a number}; shift 2 ;;
    -*) echo "fuzz: unknown option $1" >&2; exit 2 ;;
    *) if [ $long = 0 ] && [ ${#names[@]} = 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then secs=$1; else names+=("$1"); fi; shift ;;
  esac
done

[ "$secs" -ge 1 ] || { echo "fuzz: a run takes at least a second (0 would never end)" >&2; exit 2; }

cores=$(nproc 2>/dev/null || echo 1)
free_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)
free_kb=${free_kb:-0}
# At most n, at least 1, and no more than the free memory gives `per_kb` each.
within() {
  local n=$1 per_kb=$2 by_memory
  by_memory=$(( free_kb / per_kb ))
  [ "$by_memory" -lt "$n" ] && n=$by_memory
  [ "$n" -ge 1 ] || n=1
  echo "$n"
}
build_jobs=${ORVA_BUILD_JOBS:-$(within "$cores" 1572864)}
# A target may grow to its 2 GB limit; a short run shares the machine with half the cores' worth of others.
if [ -z "$jobs" ]; then
  if [ $long = 1 ]; then jobs=1; else jobs=$(within $(( cores / 2 )) 2621440); fi
fi
[ "$jobs" -ge 1 ] 2>/dev/null || { echo "fuzz: --jobs takes a number of at least 1" >&2; exit 2; }

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$build_jobs"

out=build-fuzz
findings=$out/fuzz-findings
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# UBSan reports only by default: make it stop the run as ASan does.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# A freed block waits in quarantine so that a use after free still faults: 32 MB outlasts many times what
# one input frees, and keeps the process small (the default 256 MB costs page faults on every input and
# page-table copies on every fork of the solid-text check).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=32}
# Leaks of the software OpenGL renderer's own state are not ours to mend (scripts/lsan.supp).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp}
# A solid text is tried in a child process before the kit reads it; one the kernel would work on for ever
# is refused when its trial runs out of time. Under the 5-second limit per input that time has to be
# far shorter than in use (30 s), or the refusal is reported as a hang: at 3 s a seed that loops took
# 3 s here and more on a slower, loaded machine.
export ORVA_SOLID_CHECK_SECONDS=${ORVA_SOLID_CHECK_SECONDS:-1}

run_one() {
  local f=$1 name=$2 corpus=$3 work
  if [ $long = 1 ]; then work=$out/fuzz-work/$name; else work=$logs/$name.work; fi
  mkdir -p "$work" "$findings/$name"
  # The scheduler keeps every feature seen fewer times than the threshold as rare and searches that list
  # once per feature of every input: at the default (255) a reader that touches tens of thousands of
  # features spends most of each run there. 32 still tells rare from common after a few seconds.
  "$f" -max_total_time="$secs" -timeout=5 -rss_limit_mb=2048 -malloc_limit_mb=2048 -print_final_stats=1 \
    -entropic_feature_frequency_threshold=32 \
    -artifact_prefix="$findings/$name/" "$work" ${corpus:+"$corpus"} >"$logs/$name.log" 2>&1
}

# One line of figures from a target's log.
figures() {
  local log=$1 name=$2 result=$3
  awk -v name="$name" -v result="$result" '
    /^#[0-9]+/ { for (i = 1; i <= NF; i++) { if ($i == "cov:") cov = $(i + 1); if ($i == "ft:") ft = $(i + 1);
                                             if ($i == "corp:") corp = $(i + 1) } }
    /stat::number_of_executed_units:/ { runs = $2 }
    /stat::average_exec_per_sec:/ { rate = $2 }
    /stat::peak_rss_mb:/ { rss = $2 }
    END { printf "%-26s %-8s runs %10s  %7s/s  cov %6s  ft %7s  corpus %6s  rss %5s MB\n",
                 name, result, runs, rate, cov, ft, corp, rss }' "$log"
}

# A long run works on a copy of the targets with their modules and data beside them (found first, as
# $ORIGIN and the program's folder), so rebuilding meanwhile pulls nothing from under a running target.
bindir=$out/fuzz
if [ $long = 1 ]; then
  bindir=$out/fuzz-run
  rm -rf "$bindir" && mkdir -p "$bindir"
  cp -a "$out/bin/." "$bindir/" && cp -a "$out"/fuzz/fuzz_* "$bindir/"
fi

targets=()
for f in "$bindir"/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f"); name=${name#fuzz_}
  if [ ${#names[@]} -gt 0 ] && [[ ! " ${names[*]} " =~ " $name " ]]; then continue; fi
  targets+=("$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no target to run" >&2; exit 2; }

status=0
failed=()
finish() {
  local name=$1 rc=$2
  if [ "$rc" = 0 ]; then
    figures "$logs/$name.log" "$name" ok
  else
    figures "$logs/$name.log" "$name" FAILED
    tail -n 40 "$logs/$name.log"
    cp "$logs/$name.log" "$findings/$name/last-run.log" 2>/dev/null || true
    failed+=("$name")
    status=1
  fi
}

declare -A pids=()
for name in "${targets[@]}"; do
  corpus=$(grep -E "^${name}=" $out/fuzz/corpora.txt | cut -d= -f2- || true)
  echo "fuzz: $name for ${secs}s" >&2
  run_one "$bindir/fuzz_$name" "$name" "$corpus" & pids[$name]=$!
  while [ ${#pids[@]} -ge "$jobs" ]; do
    for n in "${!pids[@]}"; do
      if ! kill -0 "${pids[$n]}" 2>/dev/null; then
        rc=0; wait "${pids[$n]}" || rc=$?
        finish "$n" "$rc"; unset "pids[$n]"
      fi
    done
    [ ${#pids[@]} -ge "$jobs" ] && sleep 1
  done
done
for n in "${!pids[@]}"; do
  rc=0; wait "${pids[$n]}" || rc=$?
  finish "$n" "$rc"
done
# The targets' lines come in the order they end; the failures again at the end, where a short look finds them.
if [ ${#failed[@]} -gt 0 ]; then
  for n in "${failed[@]}"; do
    echo "fuzz: $n FAILED; its log's end (whole log in $findings/$n/last-run.log):"
    grep -E "ERROR|SUMMARY|timeout|Slowest|rss|==[0-9]+==|#[0-9]+ " "$findings/$n/last-run.log" | tail -n 25
  done
  echo "fuzz: ${#failed[@]} of ${#targets[@]} targets failed: ${failed[*]}"
else
  echo "fuzz: all ${#targets[@]} targets ok"
fi
exit $status
