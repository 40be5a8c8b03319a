#!/usr/bin/env bash
# Installs, builds (Release), lays out the demo installation and starts the suite in it.
#   scripts/demo.sh                 everything, demo installation in ./demo
#   scripts/demo.sh --layout DIR    only lay the demo installation out in DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shared="$root/../shared/data"

# An alvoctl to build the tables with: the Release build's, else the test
# build's, else a fresh Release build.
find_alvoctl() {
  for b in "$root/build-release/bin" "$root/build/bin"; do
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
  echo "Installation de démonstration : $dir"
}

if [ "${1:-}" = "--layout" ]; then
  [ $# -eq 2 ] || { echo "usage: scripts/demo.sh --layout DIR" >&2; exit 2; }
  layout "$2"
  exit 0
fi

"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build-release" Release
demo="$root/demo"
layout "$demo"
bin="$root/build-release/bin"
export PATH="$bin:$PATH"
cd "$demo"
# The launcher starts the main program; without it, the main program itself
# with its normal start token.
if [ -x "$bin/Alvo" ]; then
  exec "$bin/Alvo"
elif [ -x "$bin/alvo_exe" ]; then
  exec "$bin/alvo_exe" 71402563
else
  echo "Aucun programme de la suite n'est encore construit : outils disponibles dans $bin" >&2
  ls "$bin" >&2
fi
