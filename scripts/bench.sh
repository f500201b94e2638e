#!/usr/bin/env bash
# Builds the optimized configuration (preset `release`, build-release/) and runs every benchmark of bench/
# there, never on the debug build. Prints each benchmark's figures and, where it names a peer in its label
# ("peer BM_Other"), the ratio peer time / own time at the same arguments; benchmarks run at several sizes
# also show how their time grows. Arguments are passed to every benchmark program (--benchmark_filter=...).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target benchmarks -- -j"${ORVA_JOBS:-3}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for b in build-release/bench/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  echo "== $name"
  "$b" --benchmark_out="$out/$name.json" --benchmark_out_format=json "$@" >/dev/null
  python3 - "$out/$name.json" <<'PY'
import json, re, sys
runs = [r for r in json.load(open(sys.argv[1]))["benchmarks"] if r.get("run_type", "iteration") == "iteration"]
def key(r):  # name and arguments, without iterations:/manual_time
    return "/".join(p for p in r["name"].split("/") if not re.match(r"(iterations|manual_time|min_time|repeats)", p))
def ms(r):
    return r["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[r["time_unit"]]
def shown(t):  # milliseconds, in the unit that suits them
    for unit, f in (("s", 1e-3), ("ms", 1.0), ("us", 1e3), ("ns", 1e6)):
        if t * f >= 1 or unit == "ns":
            return f"{t * f:9.4g} {unit:<2}"
by = {key(r): r for r in runs}
for r in runs:
    k = key(r)
    line = f"{k:<40} {shown(ms(r))}"
    if "error_message" in r:
        print(f"{k:<40} skipped: {r['error_message']}")
        continue
    if "items_per_second" in r:
        line += f"  {r['items_per_second'] / 1e6:8.3f} M items/s"
    for c, v in r.items():
        if c in ("bytes", "peak_MB", "held_MB", "bytes_per_line", "memory_ratio"):
            line += f"  {c}={v:.6g}"
    m = re.match(r"peer (\S+)", r.get("label", ""))
    if m:
        args = k[len(k.split("/")[0]):]
        peer = by.get(m.group(1) + args)
        if peer and "error_message" not in peer:
            line += f"  x{ms(peer) / ms(r):.3g} against {m.group(1)}"
        else:
            line += f"  (peer {m.group(1)} not measured)"
    print(line)
# Growth: a benchmark run at several sizes, each size against the smallest.
sizes = {}
for r in runs:
    parts = key(r).split("/")
    if len(parts) == 2 and parts[1].isdigit() and "error_message" not in r:
        sizes.setdefault(parts[0], []).append((int(parts[1]), ms(r)))
for name, pts in sizes.items():
    if len(pts) > 1:
        pts.sort()
        n0, t0 = pts[0]
        print(f"{name}: " + ", ".join(f"{n // n0}x entities: {t / t0:.2f}x time" for n, t in pts[1:]))
PY
done
