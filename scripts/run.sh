#!/usr/bin/env bash
# Sets up, builds and runs the system's main job. Until the host program runs scripts, the main job is a
# smoke run of the built tools: settings imported into a fresh registry and exported back.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ORVA_REGISTRY="$work/registry.db"
build/bin/regedit.exe /s examples/rebar-settings.reg
build/bin/regedit.exe /e "$work/export.reg" 'HKEY_CURRENT_USER\Software\Yldon\MOBREL RC'
iconv -f UTF-16LE -t UTF-8 "$work/export.reg" | tr -d '\r'
