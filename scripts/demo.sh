#!/usr/bin/env bash
# Installs, builds (Release), lays out the demo installation and starts the suite in it.
#   scripts/demo.sh                 everything, demo installation in ./demo
#   scripts/demo.sh --layout DIR    only lay the demo installation out in DIR and
#                                   name it in "ALVO DIR" (the package's first start)
#   scripts/demo.sh --vectorielle   the vector chart beside the raster one, the boat
#                                   sailing off Annapolis on ../shared/data/charts/s57
# The boat moves without instruments: a recorded voyage is replayed into a
# pseudo-terminal that the demo maps to COM1, with the GPS intake on; an AIS
# receiver on COM2 hears a few vessels sailing around the voyage (alvoctl
# ais-flotte). The boat steers for the Gâvres harbour entrance, the active
# waypoint set with alvoctl wp before the suite starts. The demo keeps its
# registry in DIR/config, never in the user's.
# CORVEL_DEMO_BIN=DIR uses the programs already built in DIR (no install, no
# build); CORVEL_DEMO_DIR=DIR puts the demo installation there;
# CORVEL_DEMO_RATE sets the voyage's fixes a second (10), CORVEL_DEMO_AIS the
# seconds between two rounds of the vessels' reports (2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shared="$root/../shared/data"

# An alvoctl to build the tables with: the Release build's, else the test
# build's, else a fresh Release build.
find_alvoctl() {
  for b in ${CORVEL_DEMO_BIN:+"$CORVEL_DEMO_BIN"} "$root/build-release/bin" "$root/build/bin"; do
    if [ -x "$b/alvoctl" ]; then echo "$b/alvoctl"; return; fi
  done
  "$root/scripts/deps.sh" >&2
  "$root/scripts/build.sh" "$root/build-release" Release >&2
  echo "$root/build-release/bin/alvoctl"
}

layout() {
  local dir=$1 alvoctl
  alvoctl=$(find_alvoctl)
  mkdir -p "$dir/bd"
  # Installation files: definitions text, pictures, charts (table rows apart).
  (cd "$root/data" && find . -type f ! -path './bd/*.csv' -print0) |
    while IFS= read -r -d '' f; do
      mkdir -p "$dir/$(dirname "$f")"
      cp "$root/data/$f" "$dir/$f"
    done
  # Tables of a new installation, from their rows; an existing table is kept.
  for csv in "$root"/data/bd/*.csv; do
    [ -e "$csv" ] || continue
    local table="$dir/bd/$(basename "${csv%.csv}").db"
    [ -e "$table" ] || "$alvoctl" importer "$table" "$csv"
  done
  # The IGN NTF -> RGF93 grid, referenced by the definitions text.
  if [ -f "$shared/geodesy/gr3df97a.txt" ]; then
    cp "$shared/geodesy/gr3df97a.txt" "$dir/"
  fi
  # The demonstration stream atlas of PORT-TUDY: stamped pages, no stream data.
  [ -e "$dir/cartes/courants/bdcourants.db" ] || /usr/bin/python3 "$root/scripts/make_demo_atlas.py" "$dir"
  # The demo satellite picture is offered by the magnifier ("Photos satellites").
  sqlite3 "$dir/bd/cartes.db" "UPDATE cartes SET Visible = 1 WHERE Carte = 'SATGAVRE'"
  # Registered as the updater looks for it: the program "alvo" in the folder
  # and the folder named by "ALVO DIR" of the registry in use (the user's for
  # the package, the demo's own for the demo).
  local programmes
  programmes=$(cd "$(dirname "$alvoctl")" && pwd)
  [ ! -x "$programmes/Alvo" ] || ln -sfn "$programmes/Alvo" "$dir/Alvo"
  "$alvoctl" registre 'Software\Corvel' '' 'ALVO DIR' "$(cd "$dir" && pwd)" >/dev/null
  echo "Installation de démonstration : $dir"
}

if [ "${1:-}" = "--layout" ]; then
  [ $# -eq 2 ] || { echo "usage: scripts/demo.sh --layout DIR" >&2; exit 2; }
  layout "$2"
  exit 0
fi
vectorielle=0
if [ "${1:-}" = "--vectorielle" ]; then vectorielle=1; shift; fi

if [ -n "${CORVEL_DEMO_BIN:-}" ]; then
  bin=$(cd "$CORVEL_DEMO_BIN" && pwd)
else
  "$root/scripts/deps.sh"
  "$root/scripts/build.sh" "$root/build-release" Release
  bin="$root/build-release/bin"
fi
demo=${CORVEL_DEMO_DIR:-$root/demo}
mkdir -p "$demo"
demo=$(cd "$demo" && pwd)
export CORVEL_CONFIG_HOME="$demo/config"
mkdir -p "$CORVEL_CONFIG_HOME" "$demo/commun" "$demo/ports"
layout "$demo"
export PATH="$bin:$PATH"
alvoctl="$bin/alvoctl"
"$alvoctl" registre 'Software\Corvel' Chemins Commun "$demo/commun" >/dev/null
# The launcher's lines: the sponsor's two texts (kept once written) and the
# installed version it copies into sponsor.ini.
if [ ! -e "$demo/sponsor.ini" ]; then
  printf '[Sponsor]\nTexte1=Démonstration de la suite Alvo\nTexte2=Croisière de Groix à Gâvres\n' >"$demo/sponsor.ini"
elif ! grep -q '^Texte1=' "$demo/sponsor.ini"; then
  if grep -q '^\[Sponsor\]' "$demo/sponsor.ini"; then
    sed -i '0,/^\[Sponsor\]/s//[Sponsor]\nTexte1=Démonstration de la suite Alvo\nTexte2=Croisière de Groix à Gâvres/' "$demo/sponsor.ini"
  else
    printf '[Sponsor]\nTexte1=Démonstration de la suite Alvo\nTexte2=Croisière de Groix à Gâvres\n' >>"$demo/sponsor.ini"
  fi
fi
printf '[Sponsor]\nVersion=Alvo 3G démonstration\nPossible=NON\n' >"$demo/updater.ini"

# The strip beside the chart opens on its route page ("Index" 7) with the
# gauges the replayed voyage feeds. A boat's choice of gauges holds for the
# screen width it was made on ("Ecran" of bd/capteurs.db): the demo makes it
# for this X screen's width, once; a choice made since in the strip is kept.
grep -q '^\[Journal\]' "$demo/sponsor.ini" || printf '[Journal]\nIndex=7\n' >>"$demo/sponsor.ini"
largeur_ecran() {
  [ -n "${DISPLAY:-}" ] || return 0
  if command -v xdpyinfo >/dev/null; then
    xdpyinfo 2>/dev/null | awk '/dimensions:/ && !n++ { split($2, d, "x"); print d[1] }' || true
  elif command -v xwininfo >/dev/null; then
    xwininfo -root 2>/dev/null | awk '/Width:/ && !n++ { print $2 }' || true
  fi
}
largeur=$(largeur_ecran)
if [[ "$largeur" =~ ^[0-9]+$ ]]; then
  # The columns the strip declares for bd/capteurs.db: alarm board, then one
  # boolean per gauge, in the order of its pages.
  jauges=(historique_vent_apparent vent_apparent pression_atmospherique historique_vent_reel vent_reel
          temperature_air moteur_1 temperature_moteur_1 pression_huile_moteur_1 moteur_2
          temperature_moteur_2 pression_huile_moteur_2 Batterie_1 Batterie_2 Generateur_1 Reservoir_fuel
          Batterie_3 Batterie_4 Reservoir_eau Generateur_2 Cap_fond Ecart_de_route Vitesse_fond
          Cap_surface Vitesse_surface Sondeur Temperature_eau Angle_de_barre)
  # What the voyage's fixes and the active waypoint feed: the course, the
  # waypoint's bearing and cross-track, the speed over ground.
  cochees=(Cap_fond Ecart_de_route Vitesse_fond)
  colonnes='"Identification" VARCHAR(20), "Ecran" REAL'
  for i in 1 2 3 4; do colonnes+=", \"AL${i}_X\" INTEGER, \"AL${i}_Y\" INTEGER"; done
  for i in 1 2; do colonnes+=", \"RE${i}_X\" INTEGER, \"RE${i}_Y\" INTEGER"; done
  for i in 1 2 3 4; do colonnes+=", \"Alarme$i\" VARCHAR(20)"; done
  for i in 1 2; do colonnes+=", \"Relais$i\" VARCHAR(20)"; done
  colonnes+=', "Fond" INTEGER'
  for j in "${jauges[@]}"; do colonnes+=", \"$j\" BOOLEAN"; done
  noms='"Identification", "Ecran", "Alarme1", "Alarme2", "Alarme3", "Alarme4", "Relais1", "Relais2", "Fond"'
  valeurs="'Sans nom', $largeur, 'AL1', 'AL2', 'AL3', 'AL4', 'Relais 1', 'Relais 2', 0"
  for j in "${cochees[@]}"; do noms+=", \"$j\""; valeurs+=", 1"; done
  sqlite3 "$demo/bd/capteurs.db" "PRAGMA journal_mode=WAL;
    CREATE TABLE IF NOT EXISTS capteurs ($colonnes);
    INSERT INTO capteurs ($noms) SELECT $valeurs
      WHERE NOT EXISTS (SELECT 1 FROM capteurs WHERE Identification = 'Sans nom');" >/dev/null
fi

pids=()
stop_demo() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap stop_demo EXIT

# A pseudo-terminal pair: ports/NAME for the suite, ports/NAME-instrument for
# what feeds it.
paire_pty() {
  local nom=$1
  socat "pty,raw,echo=0,link=$demo/ports/$nom-instrument" "pty,raw,echo=0,link=$demo/ports/$nom" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 50); do
    [ -e "$demo/ports/$nom" ] && [ -e "$demo/ports/$nom-instrument" ] && return 0
    sleep 0.1
  done
  echo "socat n'a pas créé le port $nom" >&2
  exit 1
}

# The GPS: one end on COM1 (marked active, intake on), the recorded voyage
# replayed into the other, under way off Groix. A cycle decodes only the
# first 3997 characters of the buffer, where centrale puts the "$" sentences
# before the "!" ones: the voyage's RMC alone (ten fixes a second, about ten
# times its pace) and a cycle every forty lines leave the AIS sentences room.
paire_pty gps
"$alvoctl" registre 'Software\Corvel' Ports COM1 "$demo/ports/gps" >/dev/null
"$alvoctl" registre --entier 'Software\Corvel' ALVO gps1 1 >/dev/null
# Ports, AIS and radar targets and ships shown (a new installation shows
# only the user's layers 1, 2, 3, 5, the post-its and the route marks).
for n in 6 8 9; do "$alvoctl" registre --entier 'Software\Corvel' ALVO "Acalque$n" 3 >/dev/null; done
sqlite3 "$demo/bd/portconfig.db" "UPDATE portconfig SET Etat = '1', Start = '\$' WHERE Port = 'COM1'"
sqlite3 "$demo/bd/multconfig.db" "UPDATE multconfig SET Lignes = '40' WHERE Port = 'COM1'"
voyage="$shared/nmea/voyages/gx.to.gavres.nmea"
from=2400
if [ ! -f "$voyage" ]; then voyage="$demo/test_gps.txt"; from=0; fi
if [ "$vectorielle" = 1 ]; then
  # Both panes at start, the chart server reading the S-57 cells, and a boat
  # sailing east past Annapolis Harbor Lighted Buoy 2 (under a metre a fix).
  "$alvoctl" registre 'Software\Corvel\ChartPane' '' 'Cartridge Path' "$shared/charts/s57" >/dev/null
  # A harbour scale at start (level 6, "Zoom" C) rather than the whole world.
  "$alvoctl" registre --entier 'Software\Corvel\ChartPane' ALVO Level 6 >/dev/null
  "$alvoctl" registre 'Software\Corvel\ChartPane' ALVO Zoom C >/dev/null
  sed -i '/^Nbrfenetres=/d; 0,/^\[Sponsor\]/s//[Sponsor]\nNbrfenetres=2/' "$demo/sponsor.ini"
  voyage="$demo/annapolis.nmea"
  from=0
  python3 - "$voyage" <<'PY'
import functools, sys
with open(sys.argv[1], "w") as f:
    for i in range(3600):
        lat, lon = 38.9430, -76.4500 + i * 0.00001
        corps = "GPRMC,%02d%02d%02d,A,%02d%07.4f,N,%03d%07.4f,W,5.0,090.0,121226,," % (
            10 + i // 3600, i // 60 % 60, i % 60, int(lat), (lat % 1) * 60, int(-lon), (-lon % 1) * 60)
        somme = functools.reduce(lambda a, c: a ^ ord(c), corps, 0)
        f.write("$%s*%02X\r\n" % (corps, somme))
PY
fi

# The active waypoint: the Gâvres harbour entrance, ahead of the boat until
# it enters the harbour, its leg starting at the first fix replayed (the first RMC at or
# after line $from, blank lines not counted, as the replay counts them).
# alvo_exe takes it back from vtrack.dat when it starts.
depart=$(awk -v from="$from" 'NF { n++ } NF && n > from && substr($0, 4, 3) == "RMC" {
    split($0, f, ","); if (f[3] != "A") next
    lat = substr(f[4], 1, 2) + substr(f[4], 3) / 60; if (f[5] == "S") lat = -lat
    lon = substr(f[6], 1, 3) + substr(f[6], 4) / 60; if (f[7] == "W") lon = -lon
    printf "%.7f %.7f\n", lat, lon; exit }' "$voyage")
if [ -n "$depart" ] && [ "$vectorielle" = 0 ]; then
  # shellcheck disable=SC2086  # two numbers
  (cd "$demo" && "$alvoctl" wp "Entrée Gâvres" $depart >/dev/null) ||
    echo "Pas de WP actif pour la démonstration" >&2
fi

python3 "$root/scripts/replay_nmea.py" "$voyage" "$demo/ports/gps-instrument" --sentences RMC \
  --rate "${CORVEL_DEMO_RATE:-10}" --from "$from" &
pids+=($!)

# The AIS receiver: one end on COM2 (marked active, sentences starting with
# "!"), five vessels around the voyage's waters sent into the other.
paire_pty ais
"$alvoctl" registre 'Software\Corvel' Ports COM2 "$demo/ports/ais" >/dev/null
sqlite3 "$demo/bd/portconfig.db" "UPDATE portconfig SET Etat = '1', Start = '!' WHERE Port = 'COM2'"
"$alvoctl" ais-flotte --sortie "$demo/ports/ais-instrument" --periode "${CORVEL_DEMO_AIS:-2}" &
pids+=($!)

# The GRIB wind of the demonstration: the GFS 10 m wind already in
# "gribdata.db" (arrows when "Fichiers GRIB" is ticked, "Fixer vent GRIB"),
# the file itself in "grib" for AlvoGrib's "Ouvrir".
gfs="$shared/grib/gfs_10m_uv_2p5deg.grib2"
if [ -f "$gfs" ]; then
  mkdir -p "$demo/grib" && cp "$gfs" "$demo/grib/"
  (cd "$demo" && "$alvoctl" grib "$gfs" >/dev/null) || echo "Pas de vent GRIB pour la démonstration" >&2
fi

cd "$demo"
# The launcher starts the main program; without it, the main program itself
# with its normal start token. Unattended runs (scripts/screenshots.sh) make
# the launcher's normal launch at once, without its window.
if [ -x "$bin/Alvo" ]; then
  lanceur=("$bin/Alvo")
  [ -z "${CORVEL_SCREENSHOTS_INSIDE:-}" ] || lanceur+=(--lancer)
  if "${lanceur[@]}"; then
    # The launcher leaves once alvo_exe is started: the voyage's replay and
    # the ports live until alvo_exe has come on the bus and left it.
    sur_le_bus() { "$alvoctl" titres | grep -x alvo_exe >/dev/null; }
    for _ in $(seq 300); do sur_le_bus && break; sleep 0.2; done
    while sur_le_bus; do sleep 1; done
  fi
elif [ -x "$bin/alvo_exe" ]; then
  "$bin/alvo_exe" 71402563
else
  echo "Aucun programme de la suite n'est encore construit : outils disponibles dans $bin" >&2
  ls "$bin" >&2
fi
