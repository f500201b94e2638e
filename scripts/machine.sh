# The machine an installation runs on, shared by scripts/run.sh, scripts/install.sh and
# scripts/check-examples-again.sh (sourced, not run). ORVA_REGISTRY names the registry they write into.

# orva_machine_reg FILE BIN OPENOFFICE [PLOTSTYLES]: writes the machine's keys into FILE and imports it with
# BIN's regedit.exe: the host's folder BIN, the 32-bit Access driver (the launcher then accepts
# the platform's own ODBC driver with /allowvardaodbc), an English host UI, the OpenOffice folder of the
# workbook bridge, the product version and, when given, the profile's plot-style folder.
orva_machine_reg() {
  local file=$1 bin=$2 openoffice=$3 styles=${4:-}
  {
    cat <<REG
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\\Software\\Pelvare\\Orva\\2018]
"InstallDir"="$bin"

[HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\Microsoft Access Driver (*.mdb)]

[HKEY_CURRENT_USER\\Software\\Pelvare\\Orva\\Settings]
"UILANGID"=dword:00000409

[HKEY_LOCAL_MACHINE\\SOFTWARE\\OpenOffice\\UNO\\InstallPath]
@="$openoffice"

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Yldon\\MobrelPlusRC_2018]
"Version"="8.0.1"
REG
    [ -z "$styles" ] || { echo; orva_plot_style_key "$styles"; }
  } > "$file"
  "$bin/regedit.exe" /s "$file"
}

# The profile's plot-style folder, where PLOT and the plot-style editor look for tables.
orva_plot_style_key() {
  cat <<REG
[HKEY_CURRENT_USER\\Software\\Pelvare\\Vardaplan\\2018\\Profiles\\Default\\Config]
"PRINTSTYLEPATH"="$1"
REG
}

# orva_printers FILE: the spooler's printers: "Pdf Printer" with A3, A4 and A1, "Png Printer" with A3.
orva_printers() {
  cat > "$1" <<'PRINTERS'
printer=Pdf Printer
port=FILE:
output=pdf
dpi=300
paper=8,2970,4200,A3
paper=9,2100,2970,A4
paper=257,5940,8410,A1
form=A3
form=A4
form=A1

printer=Png Printer
port=FILE:
output=png
dpi=150
paper=8,2970,4200,A3
form=A3
PRINTERS
}

# orva_plot_styles BIN STYLES WORK: makes STYLES/monochrome.ctb, every colour black, with the stand-alone
# editor BIN/PlotStyleHost.exe: its wizard writes a new colour-dependent table into the profile's
# plot-style folder (STYLES, which the registry must name), then its editor turns every style black. The
# UI scripts and the log go to WORK (plot-styles-wizard.scr, plot-styles-edit.scr, plot-styles.log); the
# pictures (plot-styles-*.png) to ORVA_UI_SNAPSHOTS when it is set.
orva_plot_styles() {
  local bin=$1 styles=$2 work=$3
  mkdir -p "$styles"
  printf '%s\n' '!dialog' 'click 0x3024' 'snapshot plot-styles-wizard-kind' 'click 0x3024' 'type 210 "monochrome"' \
    'click 0x3024' 'snapshot plot-styles-wizard-finish' 'click 0x3025' '!end' > "$work/plot-styles-wizard.scr"
  { echo '!dialog'; echo 'tab 1'; echo 'cell 1207 0 0'
    for i in $(seq 1 254); do echo "cell 1207 $i 0 ctrl"; done
    echo 'select 1223 7'; echo 'snapshot plot-styles-editor'; echo 'ok'; echo '!end'; } > "$work/plot-styles-edit.scr"
  # A caller's `|| exit` switches errexit off in here: each step stops the making itself.
  ORVA_UI_SCRIPT="$work/plot-styles-wizard.scr" "$bin/PlotStyleHost.exe" > "$work/plot-styles.log" 2>&1 ||
    { echo "PlotStyleHost.exe's wizard failed ($work/plot-styles.log)"; return 1; }
  ORVA_UI_SCRIPT="$work/plot-styles-edit.scr" "$bin/PlotStyleHost.exe" "$styles/monochrome.ctb" \
    >> "$work/plot-styles.log" 2>&1 || { echo "PlotStyleHost.exe's editor failed ($work/plot-styles.log)"; return 1; }
  [ -s "$styles/monochrome.ctb" ] || { echo "PlotStyleHost.exe wrote no monochrome.ctb ($work/plot-styles.log)"; return 1; }
}
