#!/usr/bin/env bash
# Pictures of the main window during the demo, for docs/: runs scripts/demo.sh
# under a virtual X server with the programs of BIN_DIR, waits until the boat
# has taken positions from the replayed voyage, and captures the screen at
# successive position cycles: the boat sails from Groix for the Gâvres
# entrance, its active waypoint.
#   scripts/screenshots.sh [BIN_DIR] [OUT_DIR]    defaults: build-release/bin, docs
# Needs xvfb-run and ImageMagick's import (Debian: xvfb xauth imagemagick).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build-release/bin}" && pwd)
out=$(mkdir -p "${2:-$root/docs}" && cd "${2:-$root/docs}" && pwd)

if [ -z "${CORVEL_SCREENSHOTS_INSIDE:-}" ]; then
  for t in xvfb-run import; do
    command -v "$t" >/dev/null || { echo "screenshots: $t manque (apt-get install xvfb xauth imagemagick)" >&2; exit 1; }
  done
  export CORVEL_SCREENSHOTS_INSIDE=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$bin" "$out"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A bus folder of its own: a suite running on this machine is not disturbed.
export CORVEL_RUNTIME_DIR="$work/run"
mkdir -m 700 "$CORVEL_RUNTIME_DIR"
export CORVEL_DEMO_BIN="$bin" CORVEL_DEMO_DIR="$work/demo"
"$root/scripts/demo.sh" >"$work/demo.log" 2>&1 &
demo_pid=$!

alvoctl="$bin/alvoctl"
history_rows() {
  CORVEL_CONFIG_HOME="$work/demo/config" "$alvoctl" table "$work/demo/bd/historique.db" 2>/dev/null | tail -n +2 | wc -l
}
# Waits (at most $2 seconds) until the history holds $1 rows.
wait_rows() {
  for _ in $(seq $(( $2 * 5 ))); do
    [ "$(history_rows)" -ge "$1" ] && return 0
    kill -0 "$demo_pid" 2>/dev/null || { cat "$work/demo.log" >&2; exit 1; }
    sleep 0.2
  done
  echo "screenshots: pas de cycle de position après $2 s" >&2
  cat "$work/demo.log" >&2
  exit 1
}

# A cycle every 4 s or so, about 36 of the voyage's fixes: leaving Groix with
# the AIS vessels about, half-way, and off the Gâvres entrance (the active
# waypoint) among the marks of the roadstead.
n=1
for rows in 6 30 50; do
  wait_rows "$rows" 240
  sleep 2  # the chart is redrawn right after the history row
  import -window root "$out/demo_$n.png"
  echo "$out/demo_$n.png"
  n=$((n + 1))
done

CORVEL_CONFIG_HOME="$work/demo/config" "$alvoctl" post alvo_exe 16 || true
wait "$demo_pid" || true
