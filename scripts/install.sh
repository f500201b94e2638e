#!/usr/bin/env bash
# Installs the rebar application into DIR, so that it runs on a drawing of one's own:
#   bash scripts/install.sh DIR
#   DIR/orva [<host switches>...] <drawing> /b <script>
# DIR/bin       the host (Orva.exe), the launcher (MobrelRC.exe), every plug-in and dialog library built
# DIR/registry.db   the registry: the application's settings, the host's install folder, the drivers
# DIR/appdata, DIR/common   the user's and the machine's data folders (shape catalogue, layer standard,
#               design-code tables, steel profiles, sample bars)
# DIR/documents the documents folder (where the workbook export writes)
# DIR/printers.txt, DIR/plot-styles   the spooler's PDF and PNG printers and the plot-style folder of PLOT
# Builds first (as scripts/run.sh does) only when build/bin does not exist yet.
set -euo pipefail
[ $# = 1 ] || { echo "usage: bash scripts/install.sh DIR" >&2; exit 2; }
cd "$(dirname "$0")/.."
root=$PWD
. scripts/machine.sh
if [ ! -d build/bin ]; then
  bash scripts/setup.sh
  cmake --preset dev >/dev/null
  cmake --build --preset dev
fi
mkdir -p "$1"
dir=$(cd "$1" && pwd)
bin="$dir/bin"
mkdir -p "$bin" "$dir/documents" "$dir/plot-styles"
cp -a build/bin/. "$bin/"

user="$dir/appdata/Yldon/MOBREL RC" common="$dir/common/Yldon/MOBREL RC"
mkdir -p "$user/DAT" "$user/BIN" "$common/DAT" "$common/Dat" "$common/DWG"
cp build/bin/DAT/TTvary.dat "$user/DAT/"
cp build/bin/BIN/* "$user/BIN/"
cp build/bin/DAT/*.DAT "$common/DAT/"
cp build/bin/DAT/PemmetProfiles2012.sqlite "$common/Dat/"
[ -e "$user/DAT/TZ_INSERT_S.DAT" ] || cp build/bin/steel/TZ_INSERT_S.DAT "$user/DAT/"
cp build/bin/DWG/SampleBars.dwg "$common/DWG/"

# The registry: the application's settings as a fresh installation writes them, then the machine
# (scripts/machine.sh): the host's folder, the Access driver, an English host UI, the OpenOffice folder of
# the workbook bridge and the plot styles. Then the spooler's PDF and PNG printers.
export ORVA_REGISTRY="$dir/registry.db"
"$bin/regedit.exe" /s examples/rebar-settings.reg
mkdir -p "$dir/openoffice"
orva_machine_reg "$dir/machine.reg" "$bin" "$dir/openoffice" "$dir/plot-styles"
orva_printers "$dir/printers.txt"

# The start script: the launcher on the installation's registry and folders, every argument handed on to
# the host. The launcher ends once the host is ready; the script waits for the host and ends with its code.
cat > "$dir/orva" <<'ORVA'
#!/usr/bin/env bash
# Starts the rebar application: orva [<host switches>...] [<drawing>] [/b <script>]
# The host works in the current folder; its command line goes to stdout and to orva-host.log there.
set -uo pipefail
dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The installation's own registry and folders: the registry names the host's folder, the folders hold
# what the dialogs read.
export ORVA_REGISTRY="$dir/registry.db" ORVA_APPDATA="$dir/appdata" ORVA_COMMON_APPDATA="$dir/common"
export ORVA_PERSONAL="$dir/documents" ORVA_PRINTERS="$dir/printers.txt" ORVA_PLOT_STYLES="$dir/plot-styles"
export ORVA_HOST_LOG="${ORVA_HOST_LOG:-$PWD/orva-host.log}"
exit_file=$(mktemp)
rm -f "$exit_file"
trap 'rm -f "$exit_file"' EXIT
# The launcher gives the first /ld of its line the loader: the leading one here takes it, so that every
# /ld the user names still reaches the host. Only the launcher and the host get the exit file's name: the
# wait below looks for them by it.
ORVA_HOST_EXIT_FILE="$exit_file" "$dir/bin/MobrelRC.exe" /allowvardaodbc /ld PvReoConcrete.orx "$@" || exit $?
# The host may run long on a big drawing: wait as long as a process that holds this exit file lives.
alive() { grep -qsF "ORVA_HOST_EXIT_FILE=$exit_file" /proc/[0-9]*/environ; }
while [ ! -s "$exit_file" ]; do
  sleep 0.2
  [ -s "$exit_file" ] || alive || sleep 0.5
  [ -s "$exit_file" ] || alive || { echo "orva: the host ended without an exit code" >&2; exit 1; }
done
exit "$(cat "$exit_file")"
ORVA
chmod +x "$dir/orva"
echo "Installed into $dir; start it with: $dir/orva <drawing> /b <script>"
