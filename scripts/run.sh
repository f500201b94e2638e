#!/usr/bin/env bash
# Sets up, builds and runs the system's main job: the host program runs a script that draws a small slab,
# saves it as a drawing, opens it again and writes it as DXF. The files land in a scratch folder that is
# kept and named at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
work=$(mktemp -d)
export ORVA_REGISTRY="$work/registry.db"
build/bin/regedit.exe /s examples/rebar-settings.reg
cd "$work"
"$root/build/bin/Orva.exe" /nologo /b "$root/examples/draw-save-dxf.scr"
echo "Drawing and DXF written to $work:"
ls -l "$work"/example-slab.*
