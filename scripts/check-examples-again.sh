#!/usr/bin/env bash
# The shipped examples run again as they ran: in one installation (one registry, one user data folder)
# the examples run in the main job's order, then all of them once more in a fresh folder. Each run must end
# with exit code 0 and leave its file, and the second round must draw the pictures of the first, pixel for
# pixel. Before the rounds, a run of examples/place-bar.scr on 16 mm leaves the bar sheet on another
# diameter.
# The plot examples find the installation's printers and the plot-style table made here as the main job
# makes it; examples/bar-info.scr loads the test plug-in build/tests/InfoProbe.orx.
# examples/generators.scr finds its parameter file in the user's data folder, put there as the main job does.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/machine.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for v in $(env | sed -n 's/^\(ORVA_[A-Z_]*\)=.*/\1/p'); do unset "$v"; done
bash scripts/install.sh "$tmp/orva" > "$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }
inst="$tmp/orva"
ORVA_REGISTRY="$inst/registry.db" ORVA_UI_SNAPSHOTS="$tmp" orva_plot_styles "$inst/bin" "$inst/plot-styles" "$tmp" \
  || { cat "$tmp/plot-styles.log"; exit 1; }
export ORVA_PIPE_DIR="$tmp/pipes"
mkdir -p "$ORVA_PIPE_DIR"
user="$inst/appdata/Yldon/MOBREL RC/DAT" common="$inst/common/Yldon/MOBREL RC/DAT"
# The cover tables the settings example's cover dialog reads (the delivered tables hold none yet).
printf '%s\n' "# element type | diameter factor | basic cover in mm" "Slab | 1.0 | 15" "Wall | 1.0 | 20" \
  "Beam | 1.5 | 25" "Column | 1.5 | 25" "Foundation | 2.0 | 40" "Stairs | 1.0 | 15" "Shell | 1.0 | 10" \
  "Other | 1.0 | 20" > "$common/CSNELCO.DAT"
printf '%s\n' "# concrete class | addition in mm" "B20 | 5" "B30 | 0" "C25/30 | 0" "# surface | addition in mm" \
  "Smooth formwork | 0" "Rough surface | 5" > "$common/CSNBCO.DAT"
printf '%s\n' "# environment | addition in mm" "Dry | 0" "Humid | 10" "Aggressive | 20" > "$common/CSNENCO.DAT"
cp examples/generators-column.dat "$user/"

# The steel examples open the browser on the choice kept in the user's settings file, which the main job
# writes before each (profile, item, view).
steel_choice() {
  sed -e "s/^CUR_PROF=.*\$/CUR_PROF=$1\r/" -e "s/^CUR_ITEM=.*\$/CUR_ITEM=$2\r/" -e "s/^CUR_VIEW=.*\$/CUR_VIEW=$3\r/" \
    "$inst/bin/steel/TZ_INSERT_S.DAT" > "$user/TZ_INSERT_S.DAT"
}

# example | modules beside the rebar loader (separated by spaces) | the file it leaves
table=(
  "draw-save-dxf||example-slab.dxf"
  "rebar-start||rebar-start.dwg"
  "place-bar-element||place-bar-element.dwg"
  "place-bar||place-bar.dwg"
  "viewer|PvReoViewEx.orx|viewer.dwg"
  "settings||place-bar-settings.dwg"
  "bar-table||bar-table.dwg"
  "bar-table-export||"
  "bar-table-export-oo||"
  "bar-table-dxf||bar-table-exploded.dxf"
  "cut-view||cut-view-exploded.dwg"
  "edit-bar||edit-bar.dwg"
  "plot-road|OrvaHostPlot.orx|road-plot.png"
  "bar-info|$root/build/tests/InfoProbe.orx|snapshots/bar-info-again.png"
  "copy-element||copy-element.dxf"
  "bar-scheme||bar-scheme.dwg"
  "beam-element||beam-element.dwg"
  "beam-bars||beam-bars.dwg"
  "beam-cuts||beam-cuts.dwg"
  "beam-stirrups||beam-stirrups.dwg"
  "beam-describe||beam.dwg"
  "generators|ExampleGenerators.orx|generators.dwg"
  "beam-table||beam-table-exploded.dxf"
  "beam-table-export||"
  "beam-table-export-oo||"
  "beam-plot|OrvaHostPlot.orx|beam-plot.pdf"
  "insert-steel||insert-steel.dwg"
  "insert-steel-side||insert-steel.png"
  "solids|SolidCommands.orx|solids.png"
)

run() {  # name, modules, script: the host's exit code must be 0
  local ld=() module
  for module in $2; do ld+=(/ld "$module"); done
  ORVA_HOST_LOG="$PWD/$1.log" ORVA_MSGBOX_LOG="$PWD/$1-msgbox.log" ORVA_UI_LOG="$PWD/$1-ui.log" \
    ORVA_UI_SNAPSHOTS="$PWD/snapshots" "$inst/orva" "${ld[@]}" /b "$3" > "$1-run.log" 2>&1 \
    || { local code=$?; tail -n 30 "$1.log" "$1-run.log"; echo "$PWD: $1 ended with exit code $code"; return 1; }
}
workbooks() { find "$inst/documents" -name '*.xlsx' | wc -l; }

mkdir "$tmp/before" && cd "$tmp/before"
run element "" "$root/examples/place-bar-element.scr"
sed 's/select 1013 "6.0"/select 1013 "16.0"/' "$root/examples/place-bar.scr" > other.scr
grep -q 'select 1013 "16.0"' other.scr || { echo "examples/place-bar.scr sets no diameter"; exit 1; }
run other "" other.scr || true

for round in 1 2; do
  mkdir -p "$tmp/round$round/snapshots" && cd "$tmp/round$round"
  for row in "${table[@]}"; do
    IFS='|' read -r name modules leaves <<< "$row"
    case $name in
      insert-steel) steel_choice EXT_IPE "IPE 200" 0 ;;
      insert-steel-side) steel_choice EXT_HEB "HEB 300" 2 ;;
    esac
    books=$(workbooks)
    run "$name" "$modules" "$root/examples/$name.scr"
    if [ -n "$leaves" ]; then
      [ -s "$leaves" ] || { echo "round $round: $name left no $leaves"; exit 1; }
    else  # an export: one more workbook in the documents folder (the bridge writes it after the host ends)
      for _ in $(seq 100); do [ "$(workbooks)" -gt "$books" ] && break; sleep 0.1; done
      [ "$(workbooks)" -gt "$books" ] || { echo "round $round: $name left no workbook"; exit 1; }
    fi
  done
  # The plotted page pictured, as the main job pictures it.
  pdftoppm -png -r 24 -singlefile beam-plot.pdf beam-plot
done

# The second round draws what the first drew: each example set what it relies on, so the dialogs' memory of
# the first round changed none of its pictures (the drawings' and plots', and the bar information's list
# window, which restores what it stored when it closed).
/usr/bin/python3 - "$tmp/round1" "$tmp/round2" <<'PY'
import os, sys
from PIL import Image, ImageChops
first, second = sys.argv[1], sys.argv[2]
differ = []
names = [n for n in os.listdir(first) if n.endswith(".png")]
names += [os.path.join("snapshots", n) for n in os.listdir(os.path.join(first, "snapshots"))
          if n.startswith("bar-info-") and n.endswith(".png")]
for name in sorted(names):
    a = Image.open(os.path.join(first, name)).convert("RGB")
    b = Image.open(os.path.join(second, name)).convert("RGB")
    if a.size != b.size or ImageChops.difference(a, b).getbbox() is not None:
        differ.append(name)
if differ:
    sys.exit("The second round drew other pictures: " + ", ".join(differ))
PY

echo "Every example ran twice in one registry and drew the same pictures."
