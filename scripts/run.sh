#!/usr/bin/env bash
# Sets up, builds and runs the system's main jobs in a scratch folder that is kept and named at the end:
# 1. the host program runs a script that draws a small slab, saves it as a drawing, opens it again,
#    writes it as DXF and paints a picture of it (example-slab.png); the raster application attaches a site
#    plan to it from the command line, lists it and shows it in the image manager (examples/raster.scr:
#    example-raster.dwg and .png, example-raster-manager.png);
# 2. the rebar application starts as a user starts it: MobrelRC.exe (from an installation folder made
#    here) writes the host profile and starts the host with the loader plug-in PvReoConcrete.orx; the
#    host runs examples/rebar-start.scr, which lists the rebar commands, runs one whose module is
#    installed and one whose module or export is not (its message box is logged), and saves a drawing;
# 3. the main road: the rebar application makes a drawing with a formwork element from a drawn outline
#    through the new-element dialog (examples/place-bar-element.scr); the application, started again,
#    runs examples/place-bar.scr on it: a bar defined in the bar dialog is placed
#    into the element's cut and laid one by one on the layer the layer manager gives them, laid once more by
#    the cut insertion and then in a row of 5 along a line (the laying sheet's row page and the row sheet);
#    the row is labelled by the semi-automatic description (YlRcSemiAutoDesc, its mask dialog pictured as
#    snapshots/semiauto-mask.png); the bar schemes of the element's bars are made (YlRcScheme); the drawing is saved (place-bar.dwg) and
#    painted (place-bar.png, and through the graphics system by VIEWPNGOUT: place-bar-view.png, and on its sheet with one viewport: place-bar-sheet.png); the dialogs' pictures go to snapshots/; then the bar settings and the project
#    settings sheet (examples/settings.scr) change the drawing's settings and export them (settings.dat),
#    after a new drawing on DIN got its cover for 28 mm bars (settings-din.dwg);
#    the bar schedule of the drawing's bars is placed (examples/bar-table.scr) and exported to a workbook
#    (examples/bar-table-export.scr); a cut view of the element is made by a cut line drawn across its view
#    (examples/cut-view.scr, cut-view.dwg and cut-view.png), and the row gets its dimension chain in the
#    new view (YlRcRowDesc); the length of mark 1 is changed through its row's cut in the cut view
#    (examples/edit-bar.scr, edit-bar.dwg and edit-bar.png) and its bars hooked at both ends through the end
#    anchorage dialog (snapshots/edit-bar-anchor.png), then given diameter 16 in the properties sheet that
#    the edit command opens (snapshots/edit-bar-sheet.png); the cut view drawing is plotted to a PDF and a
#    PNG printer (examples/plot-road.scr: road-plot.pdf, road-plot.png); a further scheme of mark 1 is
#    dragged out of the element (examples/bar-scheme.scr: bar-scheme.dwg, bar-scheme.png); the 3D viewer
#    shows the road's drawing (examples/viewer.scr: snapshots/viewer-place-bar.png, viewer.dwg), and the
#    drawing is exported as a DGN design file (examples/dgnout.scr: place-bar.dgn, summarised by GDAL's
#    ogrinfo where it is installed); its layer states are saved and one without the formwork layers
#    restored, turning them off (examples/layer-states.scr: layer-states.dwg, layer-states-before.png and
#    layer-states-after.png); the drawing explorer opens the drawing on its layers and on its blocks
#    (examples/explorer.scr: snapshots/explorer-layers.png, snapshots/explorer-blocks.png).
# 4. after the road, the object model end to end (examples/automation.scr): the slab drawing opened through
#    an automation block, added to, walked, given a layout, a group and an extended record, saved, written
#    as DXF that ezdxf reads back (examples/automation-read.py) and painted (automation.dwg, .dxf, .png).
# At the end a DCL dialog with a tile of every kind runs in the host (snapshots/dcl-every-tile.png).
# 5. the beam (examples/beam-*.scr): a beam 300 x 600, 6,000 long, with hooked bottom bars, top bars,
#    stirrups at two spacings and a bent-up bar, two cross-section views; then, in the same drawing, the
#    wall and the column by their generators, started through the example plug-in under
#    examples/generators, with the schemes of their marks (examples/generators.scr: generators.dwg,
#    generators.png); the drawing's one bar
#    schedule exported twice and checked against a hand computation from the beam's, the wall's and the
#    column's inputs (beam.png, beam-table.png, beam-documents/).
# With --update-docs, a run whose every step succeeded renews the front page's pictures in docs/images/
# (the placed bars, the cut view, the bar schedule, the plotted page).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/machine.sh
update_docs=0
case "${1:-}" in
  "") ;;
  --update-docs) update_docs=1 ;;
  *) echo "usage: bash scripts/run.sh [--update-docs]" >&2; exit 2 ;;
esac
bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
work=$(mktemp -d)
export ORVA_REGISTRY="$work/registry.db"
build/bin/regedit.exe /s examples/rebar-settings.reg
cd "$work"
"$root/build/bin/Orva.exe" /nologo /b "$root/examples/draw-save-dxf.scr"
echo "Drawing, DXF and picture written to $work:"
ls -l "$work"/example-slab.*
echo "Picture of the drawing: $work/example-slab.png"
# The example slab with a site plan attached by the raster application from the command line.
"$root/build/bin/regedit.exe" /s "$root/examples/raster.reg"
python3 "$root/examples/raster-image.py" "$work"
ORVA_UI_SNAPSHOTS="$work" "$root/build/bin/Orva.exe" /nologo /ld MirenRasterSDS.dll /b "$root/examples/raster.scr" \
  > "$work/raster.log" 2>&1 || { cat "$work/raster.log"; exit 1; }
echo "The slab with its attached site plan: $work/example-raster.png"
echo "The image manager showing it: $work/example-raster-manager.png"

# The installation: the launcher, the loader, the text database, config.ini and every rebar module built
# so far.
install="$work/install"
mkdir -p "$install" "$work/appdata" "$work/common"
# The bridge program of the OpenOffice export lies beside PvReoToOO.dll, which starts it from its own folder.
for f in MobrelRC.exe MobrelRC.tzr PvReoConcrete.tzr RcTranslations.sqlite RcTranslations.mdb config.ini \
         odbcinst.ini YlTzToOOWin32.exe; do
  if [ -e "$root/build/bin/$f" ]; then cp "$root/build/bin/$f" "$install/"; fi
done
cp "$root"/build/bin/PvReo*.orx "$root"/build/bin/PvReo*.dll "$install/"
# The machine (scripts/machine.sh): where the host is installed, the 32-bit Access driver, an English host
# UI and the OpenOffice installation: the bar table puts its folder on the host's PATH before it loads
# PvReoToOO.dll, whose bridge program writes the workbook.
mkdir -p "$work/openoffice"
orva_machine_reg "$work/machine.reg" "$root/build/bin" "$work/openoffice"
export ORVA_APPDATA="$work/appdata" ORVA_COMMON_APPDATA="$work/common"
# The user data folder that TZRCUDAT names (AppData\Yldon\MOBREL RC\DAT) gets the delivered shape catalogue,
# and the one TZRCBIN names (...\BIN) the layer standard the layer manager gives every drawing.
mkdir -p "$work/appdata/Yldon/MOBREL RC/DAT" "$work/appdata/Yldon/MOBREL RC/BIN"
cp "$root/build/bin/DAT/TTvary.dat" "$work/appdata/Yldon/MOBREL RC/DAT/"
cp "$root/build/bin/BIN/BLAYKEY.BDT" "$root/build/bin/BIN/BLAYUSER.BIN" "$work/appdata/Yldon/MOBREL RC/BIN/"
# The common data folder that TZRCDWG names (...\DWG) gets the sample bars of the scheme dialogs' 3D view.
mkdir -p "$work/common/Yldon/MOBREL RC/DWG"
cp "$root/build/bin/DWG/SampleBars.dwg" "$work/common/Yldon/MOBREL RC/DWG/"
export ORVA_HOST_LOG="$work/host.log" ORVA_MSGBOX_LOG="$work/msgbox.log" ORVA_HOST_EXIT_FILE="$work/host.exit"
# What the launcher's and the host's dialogs showed (docs/ui.md).
export ORVA_UI_LOG="$work/ui.log"
"$install/MobrelRC.exe" /allowvardaodbc /b "$root/examples/rebar-start.scr"
# The launcher ends once the host is ready; the host goes on and leaves its exit code.
for _ in $(seq 600); do [ -e "$work/host.exit" ] && break; sleep 0.1; done
code=$(cat "$work/host.exit" 2>/dev/null || echo 1)
echo "Rebar application run in $work (host.log, msgbox.log, rebar-start.dwg); host exit code $code."
echo "Message boxes:"
cat "$work/msgbox.log" 2>/dev/null || true
echo "Dialogs and message boxes of the launcher and the host (ui.log):"
cat "$work/ui.log" 2>/dev/null || true

# One step of the rebar application as a user starts it: MobrelRC.exe runs examples/<step>.scr, with the
# host, message box and dialog logs named after the step and the further VAR=value settings given; the
# launcher ends once the host is ready, the host leaves its exit code in <step>.exit, which goes into the
# variable named first (1 when none came within a minute).
rebar_step() {
  local var=$1 step=$2
  shift 2
  rm -f "$work/$step.exit"
  env ORVA_HOST_LOG="$work/$step.log" ORVA_MSGBOX_LOG="$work/$step-msgbox.log" \
    ORVA_HOST_EXIT_FILE="$work/$step.exit" ORVA_UI_LOG="$work/$step-ui.log" "$@" \
    "$install/MobrelRC.exe" /allowvardaodbc /b "$root/examples/$step.scr"
  for _ in $(seq 600); do [ -e "$work/$step.exit" ] && break; sleep 0.1; done
  printf -v "$var" '%s' "$(cat "$work/$step.exit" 2>/dev/null || echo 1)"
}

# The main road, with the real modules of the installation only: the scheme dialog library
# (PvReoBarSummary.dll), whose dialog the script drives, the item manager window
# (PvReoItemManager.dll: its pick from the placement and, after the bars are laid, the window beside the
# drawing on mark 1, pictured as snapshots/item-manager.png), the edit dialogs (PvReoEdit.dll), the viewer
# bridge (PvReoViewEx.orx) and the
# faceting plug-in (PvReoFacetObj.orx) are the real ones of the installation. The layer
# manager is the real one: the bars go to the layer of the bar key word's group and its first user
# (BAR_MAIN, red); the settings dialogs (PvReoConcrete.dll) and the view settings (PvReoSetView.dll) are the
# real ones, found first in the host's own folder.
# The loader names the profile's data folders (TZRCUDAT, TZRCDAT...) for the dialog libraries: the shape
# catalogue is in the user data folder, the delivered design-code tables in the common one (TZRCDAT) and
# the maximum bar lengths in the user's BIN folder (TZRCBIN).
mkdir -p "$work/snapshots"
mkdir -p "$work/common/Yldon/MOBREL RC/DAT" "$work/appdata/Yldon/MOBREL RC/BIN"
cp "$root"/build/bin/DAT/*.DAT "$work/common/Yldon/MOBREL RC/DAT/" && cp "$root"/build/bin/BIN/*.BIN "$work/appdata/Yldon/MOBREL RC/BIN/"
# The steel profiles: the profile database in the common data folder (Dat), the default insertion settings
# in the user data folder (DAT), where the steel-profile command reads them.
mkdir -p "$work/common/Yldon/MOBREL RC/Dat" "$work/appdata/Yldon/MOBREL RC/DAT"
cp "$root/build/bin/DAT/PemmetProfiles2012.sqlite" "$work/common/Yldon/MOBREL RC/Dat/"
[ -e "$work/appdata/Yldon/MOBREL RC/DAT/TZ_INSERT_S.DAT" ] || cp "$root/build/bin/steel/TZ_INSERT_S.DAT" "$work/appdata/Yldon/MOBREL RC/DAT/"
# The element the road works on is made by the application: the new-element dialog turns a drawn outline
# into an element with its plan cut, the cut view of that cut where the outline lay and its principal cuts
# (place-bar-element.dwg, its picture place-bar-element.png, the dialog's pictures new-element*.png).
rebar_step element_code place-bar-element ORVA_UI_SNAPSHOTS="$work/snapshots"
echo "Element run in $work (place-bar-element.log, place-bar-element-msgbox.log); host exit code $element_code."
echo "Element drawing: $work/place-bar-element.dwg; its picture: $work/place-bar-element.png"
# The command logger is switched on for the road. The formwork plug-in loads it by name, and the host finds
# modules by name in its own folder first, so the logger is build/bin's and writes each drawing's log to
# build/Work, beside that folder (a drawing's lines of every run follow each other in its file).
mkdir -p "$root/build/Work"
cat > "$work/logging.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Yldon\MOBREL RC\PvReoLogApp]
"LogToFile_2018"=dword:00000001
REG
"$root/build/bin/regedit.exe" /s "$work/logging.reg"
rebar_step road_code place-bar ORVA_UI_SNAPSHOTS="$work/snapshots"
echo "Main road run in $work (place-bar.log, place-bar-msgbox.log, place-bar-ui.log); host exit code $road_code."
echo "Drawing: $work/place-bar.dwg"
echo "Picture of the drawing: $work/place-bar.png"
# The road's drawing through the graphics system (OrvaHostGraphics.orx, VIEWPNGOUT on WinOpenGL).
# Then on its sheet: TILEMODE 0 shows "Layout1" with one viewport onto the model (place-bar-sheet.png).
printf '%s\n' SETVAR GSPRIMARY WinOpenGL OPEN place-bar.dwg VIEWPNGOUT place-bar-view.png '' '' \
  SETVAR TILEMODE 0 VIEWPNGOUT place-bar-sheet.png '' '' > "$work/place-bar-view.scr"
"$root/build/bin/Orva.exe" /nologo /ld PvReoBase.orx /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx \
  /b "$work/place-bar-view.scr" > "$work/place-bar-view.log" 2>&1 || road_code=1
echo "The drawing through the graphics system (WinOpenGL): $work/place-bar-view.png; PNGOUT's: $work/place-bar.png"
echo "The drawing on its sheet with one viewport, through the graphics system: $work/place-bar-sheet.png"
echo "Command log of the road drawing: $root/build/Work/place-bar.YlRcLog"
# The 3D viewer over the road's drawing (examples/viewer.scr): PvReoViewEx with Enter, the viewer read on
# its loader thread and pictured (snapshots/viewer-place-bar.png, then viewer-front, viewer-perspective and
# viewer-mode2.png), exported as a 320 x 200 bitmap (viewer-place-bar.bmp); its camera goes back to the
# drawing (viewer.dwg, viewer.png).
viewer_code=0
ORVA_HOST_LOG="$work/viewer.log" ORVA_MSGBOX_LOG="$work/viewer-msgbox.log" ORVA_UI_SNAPSHOTS="$work/snapshots" \
  "$root/build/bin/Orva.exe" /nologo /ld PvReoConcrete.orx /ld PvReoViewEx.orx /b "$root/examples/viewer.scr" \
  > "$work/viewer-run.log" 2>&1 || viewer_code=$?
# The view's bitmap export (viewer-place-bar.bmp) read back by an outside reader: its size and depth.
python3 - "$work/viewer-place-bar.bmp" <<'PY' || viewer_code=1
import struct, sys
data = open(sys.argv[1], "rb").read()
width, height, planes, bits = struct.unpack_from("<iiHH", data, 18)
row = (3 * width + 3) // 4 * 4
assert data[:2] == b"BM" and (width, height, bits) == (320, 200, 24) and len(data) == 54 + row * height, (width, height, bits)
print("viewer-place-bar.bmp: %d x %d, %d bits" % (width, height, bits))
PY
echo "3D viewer run (viewer-run.log): $work/snapshots/viewer-place-bar.png, the exported $work/viewer-place-bar.bmp; the drawing in the viewer's view: $work/viewer.dwg, $work/viewer.png; exit code $viewer_code."

# The road's drawing as a DGN design file (examples/dgnout.scr, OrvaDgnExport.orx); the rebar plug-in
# loaded so that its objects are read as its own. An outside reader, GDAL's ogrinfo, summarises the file.
dgn_code=0
ORVA_HOST_LOG="$work/dgnout.log" ORVA_MSGBOX_LOG="$work/dgnout-msgbox.log" \
  "$root/build/bin/Orva.exe" /nologo /ld PvReoConcrete.orx /b "$root/examples/dgnout.scr" \
  > "$work/dgnout-run.log" 2>&1 || dgn_code=$?
if [ "$dgn_code" = 0 ] && command -v ogrinfo >/dev/null 2>&1; then
  ogrinfo -ro -so -al "$work/place-bar.dgn" || dgn_code=1
fi
echo "DGN export of the road's drawing (dgnout-run.log): $work/place-bar.dgn; exit code $dgn_code."

# The road's layer states (examples/layer-states.scr, Lavrent.orx): one saved as drawn, one without the
# formwork layers restored so that they are turned off; pictures before and after.
states_code=0
ORVA_HOST_LOG="$work/layer-states.log" ORVA_UI_SNAPSHOTS="$work/snapshots" \
  "$root/build/bin/Orva.exe" /nologo /ld Lavrent.orx /b "$root/examples/layer-states.scr" \
  > "$work/layer-states-run.log" 2>&1 || states_code=$?
echo "Layer states of the road (layer-states-run.log): $work/layer-states.dwg, $work/layer-states-before.png, $work/layer-states-after.png; exit code $states_code."
# The road's drawing in the drawing explorer (examples/explorer.scr, OrvaExplorer.orx): the window opened on
# its layers, then on its blocks, each pictured (snapshots/explorer-layers.png, explorer-blocks.png).
explorer_code=0
ORVA_HOST_LOG="$work/explorer.log" ORVA_UI_SNAPSHOTS="$work/snapshots" \
  "$root/build/bin/Orva.exe" /nologo /ld OrvaExplorer.orx /b "$root/examples/explorer.scr" \
  > "$work/explorer-run.log" 2>&1 || explorer_code=$?
for picture in explorer-layers explorer-blocks; do
  [ -s "$work/snapshots/$picture.png" ] || { echo "The explorer left no $picture.png (explorer.log)"; explorer_code=1; }
done
echo "The road's drawing in the explorer (explorer-run.log): $work/snapshots/explorer-layers.png and" \
  "$work/snapshots/explorer-blocks.png; exit code $explorer_code."

# The bar settings of the main road's drawing: the cover dialog works the cover out of the design code's
# tables. The delivered tables hold no cover tables yet: the few rows this run needs are written beside them.
dat="$work/common/Yldon/MOBREL RC/DAT"
[ -e "$dat/CSNELCO.DAT" ] || printf '%s\n' "# element type | diameter factor | basic cover in mm" "Slab | 1.0 | 15" \
  "Wall | 1.0 | 20" "Beam | 1.5 | 25" "Column | 1.5 | 25" "Foundation | 2.0 | 40" "Stairs | 1.0 | 15" \
  "Shell | 1.0 | 10" "Other | 1.0 | 20" > "$dat/CSNELCO.DAT"
[ -e "$dat/CSNBCO.DAT" ] || printf '%s\n' "# concrete class | addition in mm" "B20 | 5" "B30 | 0" "C25/30 | 0" \
  "# surface | addition in mm" "Smooth formwork | 0" "Rough surface | 5" > "$dat/CSNBCO.DAT"
[ -e "$dat/CSNENCO.DAT" ] || printf '%s\n' "# environment | addition in mm" "Dry | 0" "Humid | 10" \
  "Aggressive | 20" > "$dat/CSNENCO.DAT"
rebar_step settings_code settings ORVA_UI_SNAPSHOTS="$work/snapshots"
echo "Bar settings run in $work (settings.log, settings-msgbox.log, settings-ui.log); host exit code $settings_code."
echo "Drawing with its bar and project settings: $work/place-bar-settings.dwg"
echo "A new drawing on DIN with its cover for 28 mm bars: $work/settings-din.dwg"
echo "Project settings exported by the settings sheet: $work/appdata/Yldon/MOBREL RC/DAT/settings.dat"
echo "Dialog snapshots (bar_setting.png, cover_csn.png, units_common.png ... units_other.png, cut_visibility.png, about.png, cover_din.png among them): $work/snapshots/"
ls "$work/snapshots"
# The bar schedule (examples/bar-table.scr): the column table of the drawing's bars placed below the
# element, each mark's scheme drawn in its Shape column by the scheme plug-in, the drawing saved (bar-table.dwg) and painted (bar-table.png); then the same command, with
# Excel chosen as the export target in its window, exports it (examples/bar-table-export.scr) into the
# documents folder (Book1.xlsx), and once more with OpenOffice chosen, through the bridge program
# (examples/bar-table-export-oo.scr, Book2.xlsx); the placed table is exploded and written as DXF
# (examples/bar-table-dxf.scr, bar-table-exploded.dxf), and scripts/check-bar-schedule.py reads both
# workbooks (openpyxl, LibreOffice headless) against each other and against the drawing's table.
mkdir -p "$work/documents"
rebar_step table_code bar-table ORVA_UI_SNAPSHOTS="$work/snapshots"
rebar_step export_code bar-table-export ORVA_PERSONAL="$work/documents"
rebar_step export_oo_code bar-table-export-oo ORVA_PERSONAL="$work/documents" ORVA_PIPE_DIR="$work/pipes"
# The bridge leaves its workbook once the pipe has closed, after the host may have ended.
for _ in $(seq 100); do [ -e "$work/documents/Book2.xlsx" ] && break; sleep 0.1; done
rebar_step dxf_code bar-table-dxf
echo "Bar schedule run in $work (bar-table.log, bar-table-export.log, bar-table-export-oo.log, bar-table-dxf.log" \
  "and their message box and dialog logs); host exit codes $table_code, $export_code, $export_oo_code and $dxf_code."
echo "Drawing with the schedule: $work/bar-table.dwg; its picture (the marks' schemes in the Shape column): $work/bar-table.png"
echo "Schedule exported through Excel: $work/documents/Book1.xlsx; through the OpenOffice bridge: $work/documents/Book2.xlsx"
echo "The schedule exploded: $work/bar-table-exploded.dxf"
schedule_code=0
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" "$root/scripts/check-bar-schedule.py" "$work/bar-table-exploded.dxf" "$work/documents/Book1.xlsx" \
  "$work/documents/Book2.xlsx" > "$work/bar-schedule-check.log" 2>&1 || schedule_code=$?
cat "$work/bar-schedule-check.log"
echo "The workbooks read back against the drawing's table (bar-schedule-check.log): exit code $schedule_code."
# A cut view of the element (examples/cut-view.scr): a cut line drawn across its view through the bars, the
# new view with their cuts placed beside it; the drawing saved (cut-view.dwg) and painted (cut-view.png).
# The cut view sheet stays up beside the placing (its use in the script's !window 133 block).
rebar_step cut_code cut-view
echo "Cut view run in $work (cut-view.log, cut-view-msgbox.log, cut-view-ui.log); host exit code $cut_code."
echo "Drawing with the new cut view: $work/cut-view.dwg; its picture: $work/cut-view.png"
echo "The cut view sheet as used while placing: $work/cut_view_sheet.png"
echo "The row's cut exploded into single bars, seen in both views: $work/cut-view-exploded.dwg and .png"
# The length of mark 1 changed through its row's cut in the element's cut view (examples/edit-bar.scr): every
# bar of the mark takes it; then the end anchorage dialog hooks both ends of the mark's bars
# (snapshots/edit-bar-anchor.png); the edit command on the same cut opens the mark's properties sheet, which
# gives the bars diameter 16 by Enter, its default button (snapshots/edit-bar-sheet.png); the drawing saved
# (edit-bar.dwg) and painted (edit-bar.png).
rebar_step edit_code edit-bar ORVA_UI_SNAPSHOTS="$work/snapshots"
# Enter in the properties sheet pressed its default button: the sheet applied the diameter (36 or 37).
grep -Eq 'PvReoEdit.tzr 129 ended: 3[67]$' "$work/edit-bar-ui.log" || { echo "The properties sheet ended by Enter applied nothing (edit-bar-ui.log)"; edit_code=1; }
echo "Length change run in $work (edit-bar.log, edit-bar-msgbox.log, edit-bar-ui.log); host exit code $edit_code."
echo "Drawing with mark 1 lengthened and hooked: $work/edit-bar.dwg; its picture: $work/edit-bar.png; the anchorage dialog: $work/snapshots/edit-bar-anchor.png; the properties sheet: $work/snapshots/edit-bar-sheet.png"
# The main road's drawing plotted (examples/plot-road.scr, OrvaHostPlot.orx): to the spooler's PDF printer
# (A3 turned, extents fitted and centred, every colour black through monochrome.ctb) and to its PNG
# printer, road-plot.pdf and road-plot.png.
# The table is made with the stand-alone editor, PlotStyleHost.exe: its wizard writes a new colour-dependent
# table into the profile's plot-style folder, then its editor turns every style black (snapshots/
# plot-styles-*.png).
{ echo 'Windows Registry Editor Version 5.00'; echo; orva_plot_style_key "$work/plot-styles"; } > "$work/plot-styles.reg"
"$root/build/bin/regedit.exe" /s "$work/plot-styles.reg"
ORVA_UI_SNAPSHOTS="$work/snapshots" orva_plot_styles "$root/build/bin" "$work/plot-styles" "$work" || exit 1
orva_printers "$work/printers.txt"
cat >> "$work/printers.txt" <<'PRINTERS'

printer=Png A0 Printer
port=FILE:
output=png
dpi=600
paper=256,8410,11890,A0
PRINTERS
plot_code=0
ORVA_PRINTERS="$work/printers.txt" ORVA_PLOT_STYLES="$work/plot-styles" \
  "$root/build/bin/Orva.exe" /nologo /ld PvReoBase.orx /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx \
  /ld OrvaHostPlot.orx /b "$root/examples/plot-road.scr" > "$work/plot-road.log" 2>&1 || plot_code=$?
# Layout1, not the current layout, plotted with two copies: two pages.
pages=$(pdfinfo "$work/road-layout.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
[ "$pages" = 2 ] || { echo "Layout1 plotted with two copies gave ${pages:-no} pages (road-layout.pdf)"; plot_code=1; }
echo "Plot of the main road's drawing (plot-road.log): $work/road-plot.pdf, $work/road-plot.png and $work/road-layout.pdf (Layout1, two copies); host exit code $plot_code."
# A0 at 600 dpi on the picture printer is painted in bands: the host stays under 200 MB resident.
printf '%s\n' OPEN cut-view.dwg PLOT '' 'Png A0 Printer' A0 Landscape No Extents Fit Yes . 1 Yes road-a0.png No > "$work/plot-a0.scr"
a0_code=0
ORVA_PRINTERS="$work/printers.txt" /usr/bin/time -f '%M' -o "$work/plot-a0.rss" \
  "$root/build/bin/Orva.exe" /nologo /ld PvReoBase.orx /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx \
  /ld OrvaHostPlot.orx /b "$work/plot-a0.scr" > "$work/plot-a0.log" 2>&1 || a0_code=$?
rss=$(tail -1 "$work/plot-a0.rss" 2>/dev/null)
[ -s "$work/road-a0.png" ] && [ "${rss:-999999999}" -lt 204800 ] || { echo "The A0 plot at 600 dpi held ${rss:-?} kB (plot-a0.log)"; a0_code=1; }
echo "A0 at 600 dpi (plot-a0.log): $work/road-a0.png, ${rss:-?} kB resident; host exit code $a0_code."
# The bar information on the main road's drawing (examples/bar-info.scr): the test plug-in InfoProbe.orx
# switches the monitor on beside the loader; the list window's pictures go to snapshots/ (bar-info-*.png)
# and its stored placement and columns are exported to bar-info.reg.
info_code=0
ORVA_HOST_LOG="$work/bar-info.log" ORVA_MSGBOX_LOG="$work/bar-info-msgbox.log" \
  ORVA_UI_LOG="$work/bar-info-ui.log" ORVA_UI_SNAPSHOTS="$work/snapshots" \
  "$root/build/bin/Orva.exe" /nologo /ld PvReoConcrete.orx /ld "$root/build/tests/InfoProbe.orx" \
  /b "$root/examples/bar-info.scr" > "$work/bar-info-run.log" 2>&1 || info_code=$?
"$root/build/bin/regedit.exe" /e "$work/bar-info.reg" 'HKEY_CURRENT_USER\Software\Yldon\MOBREL RC\YlRcInfo' || info_code=1
echo "Bar information run (bar-info-run.log, bar-info-ui.log): $work/snapshots/bar-info-*.png, stored state in $work/bar-info.reg; host exit code $info_code."
# The complete copy of the element (examples/copy-element.scr, YlRcCopyAll): its first cut view picked, the
# formwork, both cut views and their bars copied 3000 to the right; saved (copy-element.dwg), opened again
# and painted (copy-element.png). scripts/check-copy-element.py counts the kinds of the DXF files before and
# after (every copied kind twice over); the copy tests read both drawings strictly and check that every
# copy names copies and lies beside its source (copy-element-links.log).
copy_code=0
ORVA_HOST_LOG="$work/copy-element.log" ORVA_MSGBOX_LOG="$work/copy-element-msgbox.log" \
  "$root/build/bin/Orva.exe" /nologo /ld PvReoConcrete.orx /b "$root/examples/copy-element.scr" \
  > "$work/copy-element-run.log" 2>&1 || copy_code=$?
"$python" "$root/scripts/check-copy-element.py" "$work/copy-element-source.dxf" "$work/copy-element.dxf" \
  > "$work/copy-element-check.log" 2>&1 || copy_code=1
cat "$work/copy-element-check.log"
ORVA_COPY_ELEMENT_RUN="$work" "$root/build/tests/rebar_info_copy_tests" --gtest_filter='CopyElementRoad.*' \
  > "$work/copy-element-links.log" 2>&1 || copy_code=1
grep -E '^\[  (PASSED|FAILED|SKIPPED)' "$work/copy-element-links.log" || true
# The road's drawings read by an outside reader (every rebar entity's proxy graphics decoded by ezdxf), and
# examples/cut-view.scr run once more with Back at the depth drag: the section around its bar cuts, every
# view and its content read back strictly (cut-view-road.log).
ORVA_CUT_VIEW_RUN="$work" "$root/build/tests/rebar_cut_view_host_tests" --gtest_filter='CutViewRoad.*' \
  > "$work/cut-view-road.log" 2>&1 || copy_code=1
grep -E '^\[  (PASSED|FAILED|SKIPPED)' "$work/cut-view-road.log" || true
echo "Complete copy of the element (copy-element-run.log): $work/copy-element.dwg and $work/copy-element.png; exit code $copy_code."
# A scheme dragged out of the element (examples/bar-scheme.scr): the extract command's item list and, on
# DBOX, the scheme parameters pictured (snapshots/scheme-marks.png, scheme-parameters.png); mark 1 typed
# gets a further scheme with its bubble; the drawing saved (bar-scheme.dwg) and painted (bar-scheme.png).
rebar_step scheme_code bar-scheme ORVA_UI_SNAPSHOTS="$work/snapshots"
echo "Extracted scheme run in $work (bar-scheme.log, bar-scheme-msgbox.log, bar-scheme-ui.log); host exit code $scheme_code."
echo "Drawing with mark 1's further scheme: $work/bar-scheme.dwg; its picture: $work/bar-scheme.png"
# The steel profiles (examples/insert-steel.scr): the profile browser opens on the choice kept in the
# user's settings file (IPE 200, its cross-section), OK confirms it and the section is dragged into a new
# drawing through the loader (insert-steel.dwg, insert-steel.dxf; the dialog's picture
# snapshots/insert-steel-dialog.png); the settings file is written again with the choice.
steel_code=0
sed -e 's/^CUR_PROF=.*$/CUR_PROF=EXT_IPE\r/' -e 's/^CUR_ITEM=.*$/CUR_ITEM=IPE 200\r/' -e 's/^CUR_VIEW=.*$/CUR_VIEW=0\r/' \
  "$root/build/bin/steel/TZ_INSERT_S.DAT" > "$work/appdata/Yldon/MOBREL RC/DAT/TZ_INSERT_S.DAT"
ORVA_HOST_LOG="$work/insert-steel.log" ORVA_MSGBOX_LOG="$work/insert-steel-msgbox.log" ORVA_UI_SNAPSHOTS="$work/snapshots" \
  "$root/build/bin/Orva.exe" /nologo /ld PvReoConcrete.orx /b "$root/examples/insert-steel.scr" \
  > "$work/insert-steel-run.log" 2>&1 || steel_code=$?
# Then HEB 300's top view between two points above it (examples/insert-steel-side.scr), saved into the
# same drawing.
sed -e 's/^CUR_PROF=.*$/CUR_PROF=EXT_HEB\r/' -e 's/^CUR_ITEM=.*$/CUR_ITEM=HEB 300\r/' -e 's/^CUR_VIEW=.*$/CUR_VIEW=2\r/' \
  "$root/build/bin/steel/TZ_INSERT_S.DAT" > "$work/appdata/Yldon/MOBREL RC/DAT/TZ_INSERT_S.DAT"
[ "$steel_code" = 0 ] && { ORVA_HOST_LOG="$work/insert-steel-side.log" ORVA_MSGBOX_LOG="$work/insert-steel-msgbox.log" \
  ORVA_UI_SNAPSHOTS="$work/snapshots" "$root/build/bin/Orva.exe" /nologo /ld PvReoConcrete.orx \
  /b "$root/examples/insert-steel-side.scr" >> "$work/insert-steel-run.log" 2>&1 || steel_code=$?; }
echo "Steel profile runs (insert-steel.log, insert-steel-side.log): $work/insert-steel.dwg, $work/insert-steel.dxf; host exit code $steel_code."

# The shell's thumbnail of the road's drawing: the loader registered as an installer registers it, the
# installation folder where the loader finds the extractor, and shellthumb.exe asking for the picture as
# the shell does (place-bar-thumbnail.png, 256 x 256).
cat > "$work/thumbnails.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelvare\\Vardaplan\\2018]
"InstallDir"="$root/build/bin/"
REG
thumb_code=0
{ "$root/build/bin/regedit.exe" /s "$work/thumbnails.reg" && "$root/build/bin/regsvr32.exe" /s "$root/build/bin/ThumbLoader.dll" &&
  "$root/build/bin/shellthumb.exe" "{41C81A83-F274-4C12-8E61-CA9CD6B03C0C}" "$work/place-bar.dwg" \
    "$work/place-bar-thumbnail.png" 256 256; } > "$work/thumbnail.log" 2>&1 || thumb_code=$?
echo "Shell thumbnail of the road's drawing (thumbnail.log): $work/place-bar-thumbnail.png; exit code $thumb_code."
# The solid column foot (examples/solids.scr): a box with its section, a cylinder, a pyramid, a tapered plate, a ruled apron and the footing's top face copied by SOLIDEDIT, saved and painted.
solids_code=0
"$root/build/bin/Orva.exe" /nologo /ld SolidCommands.orx /b "$root/examples/solids.scr" > "$work/solids.log" 2>&1 \
  || solids_code=$?
echo "Solids run (solids.log): $work/solids.dwg, $work/solids.png; host exit code $solids_code."
# A block and a ball rendered (examples/render.scr): MATERIALS gives them a tiled image and a half-transparent
# material, a point and a spot light are placed, RENDER's dialog traces them, shows and saves the picture.
render_code=0
mkdir -p "$work/snapshots"
( cd "$work" && ORVA_UI_SNAPSHOTS="$work/snapshots" "$root/build/bin/Orva.exe" /nologo /ld SolidCommands.orx \
    /ld PvRender.orx /b "$root/examples/render.scr" ) > "$work/render.log" 2>&1 || render_code=$?
echo "Render run (render.log): $work/render.bmp, the dialog's picture $work/snapshots/render.png, the materials dialogs'" \
  "$work/snapshots/materials.png, edit-material-image.png and edit-material-transparent.png, the lighting question's" \
  "$work/snapshots/lighting-mode.png; host exit code $render_code."
# The meshes of the mesh commands (examples/meshes.scr): box, cone, cylinder with a dome, sphere, torus,
# a four-corner patch, pyramids, a wedge and the meshes made from curves, saved and painted.
meshes_code=0
"$root/build/bin/Orva.exe" /nologo /ld MeshCommands.orx /b "$root/examples/meshes.scr" > "$work/meshes.log" 2>&1 \
  || meshes_code=$?
echo "Meshes run (meshes.log): $work/meshes.dwg, $work/meshes.png; host exit code $meshes_code."
# The road's drawing attached as an external reference into a sheet (examples/xref-sheet.scr, Tolvane.orx):
# the sheet saved (xref-sheet.dwg, the reference by its path) and painted with the road's content placed
# (xref-sheet.png).
xref_code=0
(cd "$work" && ORVA_HOST_LOG="$work/xref-sheet.log" "$root/build/bin/Orva.exe" /nologo /ld Tolvane.orx \
  /b "$root/examples/xref-sheet.scr" > "$work/xref-sheet-run.log" 2>&1) || xref_code=$?
echo "Sheet with the road's drawing attached (xref-sheet-run.log): $work/xref-sheet.dwg, $work/xref-sheet.png; host exit code $xref_code."
# The object model as a program outside the host drives it (examples/automation.scr): the slab drawing of
# the first job, copied to automation.dwg, opened through an automation block, given a title line and a
# dimension, its model layout's entities listed, a layout, a group and an extended record added; saved,
# written as automation.dxf (read back by ezdxf: examples/automation-read.py) and painted (automation.png).
automation_code=0
cp "$work/example-slab.dwg" "$work/automation.dwg"
"$root/build/bin/Orva.exe" /nologo /b "$root/examples/automation.scr" > "$work/automation.log" 2>&1 \
  || automation_code=$?
"$python" "$root/examples/automation-read.py" "$work/automation.dxf" > "$work/automation-read.log" 2>&1 \
  || automation_code=1
cat "$work/automation-read.log"
echo "Automation run (automation.log, automation-read.log): $work/automation.dwg, $work/automation.dxf," \
  "$work/automation.png; exit code $automation_code."
# A DCL dialog with a tile of every kind (examples/dcl/every-tile.dcl) run in the host by the test plug-in
# DclProbe.orx (DCLRUN): the user pictures it and leaves it with Esc; the log tells the packets, the status
# and DIASTAT.
cat > "$work/dcl-run.scr" <<SCR
!dialog
expect 130 { snapshot dcl-every-tile }
!end
DCLRUN
$root/examples/dcl/every-tile.dcl
every_tile
SCR
dcl_code=0
DCLPROBE_LOG="$work\\dcl-audit.log" ORVA_UI_SNAPSHOTS="$work/snapshots" \
  "$root/build/bin/Orva.exe" /nologo /ld "$root/build/tests/DclProbe.orx" /b "$work/dcl-run.scr" > "$work/dcl-run.log" 2>&1 \
  || dcl_code=$?
echo "DCL dialog run (dcl-run.log): the dialog's picture $work/snapshots/dcl-every-tile.png; host exit code $dcl_code."

# The beam (examples/beam-*.scr, each run by the host with the loader plug-in): a beam 300 x 600, 6,000
# long, made from its front view's outline by the new-element dialog (beam-element.dwg); its bars defined on
# the bar sheet in the front view and laid one by one across its width: mark 1, 3 bars of 16 at the bottom,
# hooked at both ends, a bent shape of the shape catalogue (type 17); mark 2, 2 bars of 12 at the top; mark 4, a bent-up
# bar of 16 (beam-bars.dwg); two cross-sections cut across the front view, near the support and at
# mid-span, their views with the bar cuts placed beside the beam, marks 1, 2 and 4 labelled in the first
# (beam-cuts.dwg); mark 3, closed stirrups of 8 defined in the mid-span section and laid along the beam in
# three rows, at 150 near the supports and 250 in the middle (beam-stirrups.dwg); the rows dimensioned,
# mark 3 labelled and the schemes of every mark placed (beam.dwg, beam.png); the bar schedule of the
# drawing placed below it with the logo block, its summary by diameter beside it (beam-table.dwg,
# beam-table.png), both exploded to DXF (beam-table-exploded.dxf); the schedule exported through Excel and
# the OpenOffice bridge (beam-documents/Book1.xlsx, Book2.xlsx). scripts/check-bar-schedule.py --beam checks
# both against the lengths and masses worked out from the beam's, the wall's and the column's own inputs
# (beam-schedule-check.log). The drawing is plotted on A1 in black (beam-plot.pdf).
# The wall and the column join the beam's drawing before its schedule (examples/generators.scr, the step
# generators below, started through the example plug-in ExampleGenerators.orx as an integrator starts them,
# docs/generators.md): the wall sheet on element "W1" and its bars laid in the wall's outline; the column
# sheet on element "C1" with the parameter file examples/generators-column.dat loaded from the user's data
# folder, its stirrups and verticals laid; the schemes of the wall's and the column's marks placed beside
# them (generators.dwg, generators.png). The schedule is that drawing's,
# so it holds the beam's, the wall's and the column's marks.
beam_code=0
generators_code=0
mkdir -p "$work/beam-documents"
cp "$root/examples/generators-column.dat" "$work/appdata/Yldon/MOBREL RC/DAT/"
for step in beam-element beam-bars beam-cuts beam-stirrups beam-describe generators beam-table beam-table-export \
            beam-table-export-oo; do
  step_code=0
  plugins=(/ld PvReoConcrete.orx)
  [ "$step" = generators ] && plugins+=(/ld ExampleGenerators.orx)
  ORVA_HOST_LOG="$work/$step.log" ORVA_MSGBOX_LOG="$work/$step-msgbox.log" ORVA_UI_LOG="$work/$step-ui.log" \
    ORVA_UI_SNAPSHOTS="$work/snapshots" ORVA_PERSONAL="$work/beam-documents" ORVA_PIPE_DIR="$work/pipes" \
    "$root/build/bin/Orva.exe" /nologo "${plugins[@]}" /b "$root/examples/$step.scr" > "$work/$step-run.log" 2>&1 \
    || step_code=$?
  if [ "$step" = generators ]; then
    grep -E '^EX(WALL|COLUMN) [A-Z]' "$work/generators-run.log" || step_code=1
    [ "$step_code" = 0 ] || generators_code=1
  fi
  [ "$step_code" = 0 ] || { echo "The beam's step $step failed ($step.log): exit code $step_code"; beam_code=1; break; }
done
for _ in $(seq 100); do [ -e "$work/beam-documents/Book2.xlsx" ] && break; sleep 0.1; done
# The drawing with its schedule plotted on A1 in black (examples/beam-plot.scr: beam-plot.pdf), its page
# pictured by poppler (beam-plot.png).
[ "$beam_code" = 0 ] && { ORVA_HOST_LOG="$work/beam-plot.log" ORVA_PRINTERS="$work/printers.txt" \
  ORVA_PLOT_STYLES="$work/plot-styles" "$root/build/bin/Orva.exe" /nologo /ld PvReoConcrete.orx /ld OrvaHostPlot.orx \
  /b "$root/examples/beam-plot.scr" > "$work/beam-plot-run.log" 2>&1 || beam_code=1; }
[ "$beam_code" = 0 ] && { pdftoppm -png -r 24 -singlefile "$work/beam-plot.pdf" "$work/beam-plot" || beam_code=1; }
# The beam's drawings read by an outside reader (every rebar entity's proxy graphics decoded by ezdxf) and
# read back strictly with their views, bars, labels and schemes (beam-road.log).
[ "$beam_code" = 0 ] && { ORVA_CUT_VIEW_RUN="$work" "$root/build/tests/rebar_cut_view_host_tests" \
  --gtest_filter='BeamRoad.*' > "$work/beam-road.log" 2>&1 || beam_code=1
  grep -E '^\[  (PASSED|FAILED|SKIPPED)' "$work/beam-road.log" || true; }
[ "$beam_code" = 0 ] && { "$python" "$root/scripts/check-bar-schedule.py" --beam "$work/beam-table-exploded.dxf" \
  "$work/beam-documents/Book1.xlsx" "$work/beam-documents/Book2.xlsx" > "$work/beam-schedule-check.log" 2>&1 \
  || beam_code=1; cat "$work/beam-schedule-check.log"; }
echo "Beam run (beam-*.log): $work/beam.dwg, $work/beam.png; its schedule $work/beam-table.dwg, $work/beam-table.png," \
  "$work/beam-documents/Book1.xlsx and Book2.xlsx; plotted on A1: $work/beam-plot.pdf, $work/beam-plot.png;" \
  "exit code $beam_code."

# The wall and the column (made in the beam's drawing above) read back strictly with their bars as their
# sheets ask for, and decode for an outside reader (generators-road.log).
[ "$beam_code" = 0 ] && { ORVA_CUT_VIEW_RUN="$work" "$root/build/tests/rebar_cut_view_host_tests" \
  --gtest_filter='GeneratorsRoad.*' > "$work/generators-road.log" 2>&1 || generators_code=1
  grep -E '^\[  (PASSED|FAILED|SKIPPED)' "$work/generators-road.log" || true; }
echo "Wall and column run (generators-*.log): $work/generators.dwg, $work/generators.png; exit code $generators_code."
# The road's drawings plotted once more by the plot tests: extents fitted on A3 and A1 both ways, lengths
# at 1:100 and 1:50 through a window, PREVIEW after a plot that kept its answers, copies.
plot_road_code=0
ORVA_PLOT_ROAD_RUN="$work" "$root/build/tests/host_plot_tests" --gtest_filter='PlotRoad.*' \
  > "$work/plot-road-test.log" 2>&1 || plot_road_code=1
grep -E '^\[  (PASSED|FAILED|SKIPPED)' "$work/plot-road-test.log" || true
echo "Plot tests over the road's drawings (plot-road-test.log); exit code $plot_road_code."

if [ "$update_docs" = 1 ]; then
  all=$(printf '%s' "$code$element_code$road_code$viewer_code$dgn_code$settings_code$table_code$export_code$export_oo_code" \
    "$dxf_code$schedule_code$cut_code$edit_code$plot_code$scheme_code$info_code$steel_code$thumb_code$solids_code$render_code$meshes_code$automation_code$dcl_code$xref_code$copy_code$explorer_code$beam_code$generators_code$plot_road_code")
  if [ -z "$(printf '%s' "$all" | tr -d 0)" ]; then
    mkdir -p "$root/docs/images"
    cp "$work/place-bar.png" "$work/cut-view.png" "$work/bar-table.png" "$work/road-plot.png" "$root/docs/images/"
    echo "The front page's pictures renewed in $root/docs/images/."
  else
    echo "A step failed: the front page's pictures are left as they were."
  fi
fi
[ "$code" = 0 ] || exit "$code"
[ "$element_code" = 0 ] || exit "$element_code"
[ "$road_code" = 0 ] || exit "$road_code"
[ "$viewer_code" = 0 ] || exit "$viewer_code"
[ "$dgn_code" = 0 ] || exit "$dgn_code"
[ "$states_code" = 0 ] || exit "$states_code"
[ "$settings_code" = 0 ] || exit "$settings_code"
[ "$table_code" = 0 ] || exit "$table_code"
[ "$export_code" = 0 ] || exit "$export_code"
[ "$export_oo_code" = 0 ] || exit "$export_oo_code"
[ "$dxf_code" = 0 ] || exit "$dxf_code"
[ "$schedule_code" = 0 ] || exit "$schedule_code"
[ "$cut_code" = 0 ] || exit "$cut_code"
[ "$edit_code" = 0 ] || exit "$edit_code"
[ "$plot_code" = 0 ] || exit "$plot_code"
[ "$a0_code" = 0 ] || exit "$a0_code"
[ "$scheme_code" = 0 ] || exit "$scheme_code"
[ "$info_code" = 0 ] || exit "$info_code"
[ "$steel_code" = 0 ] || exit "$steel_code"
[ "$thumb_code" = 0 ] || exit "$thumb_code"
[ "$solids_code" = 0 ] || exit "$solids_code"
[ "$render_code" = 0 ] || exit "$render_code"
[ "$meshes_code" = 0 ] || exit "$meshes_code"
[ "$automation_code" = 0 ] || exit "$automation_code"
[ "$dcl_code" = 0 ] || exit "$dcl_code"
[ "$xref_code" = 0 ] || exit "$xref_code"
[ "$explorer_code" = 0 ] || exit "$explorer_code"
[ "$beam_code" = 0 ] || exit "$beam_code"
[ "$generators_code" = 0 ] || exit "$generators_code"
[ "$plot_road_code" = 0 ] || exit "$plot_road_code"
exit "$copy_code"
