#!/usr/bin/env bash
# check-own-bindings.sh <module folder>: every plug-in calls its own functions, as a DLL does. A module
# that reaches a function it defines itself through a PLT or GOT slot, while another module exports the
# same name, gets whichever of the two the loader met first: the caller's result then depends on the
# order the modules were loaded in. Lists each such call and fails; the platform's lib*.so are left out.
set -euo pipefail
dir=${1:?usage: check-own-bindings.sh <module folder>}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

modules=()
for f in "$dir"/*; do
  [ -f "$f" ] || continue
  case "$(basename "$f")" in lib*) continue ;; esac
  readelf -h "$f" 2>/dev/null | grep -q 'Type:.*DYN (Shared object file)' || continue
  modules+=("$f")
done
if [ ${#modules[@]} -eq 0 ]; then
  echo "no plug-in modules in $dir" >&2
  exit 2
fi

# Exported functions of each module, then the names more than one module exports.
for i in "${!modules[@]}"; do
  nm -D --defined-only "${modules[$i]}" | awk '$2 ~ /^[TWi]$/ { sub(/@.*/, "", $3); print $3 }' |
    sort -u >"$tmp/$i.defs"
done
sort "$tmp"/*.defs | uniq -d >"$tmp/shared"

found=0
for i in "${!modules[@]}"; do
  readelf -rW "${modules[$i]}" | awk '$3 ~ /JUMP_SLOT|GLOB_DAT/ { sub(/@.*/, "", $5); print $5 }' |
    sort -u >"$tmp/$i.slots"
  comm -12 "$tmp/$i.slots" "$tmp/$i.defs" | comm -12 - "$tmp/shared" >"$tmp/$i.bad"
  if [ -s "$tmp/$i.bad" ]; then
    found=1
    while read -r name; do
      echo "$(basename "${modules[$i]}") calls its own $(c++filt "$name") through a slot another module can fill"
    done <"$tmp/$i.bad"
  fi
done
if [ $found -ne 0 ]; then exit 1; fi
echo "${#modules[@]} modules: each calls its own functions"
