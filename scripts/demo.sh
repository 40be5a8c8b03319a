#!/usr/bin/env bash
# Installs, builds (Release), lays out the demo installation and starts the suite in it.
#   scripts/demo.sh                 everything, demo installation in ./demo
#   scripts/demo.sh --layout DIR    only lay the demo installation out in DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shared="$root/../shared/data"

layout() {
  local dir=$1
  mkdir -p "$dir/bd"
  # Installation data: definitions text, tables' rows, pictures, charts.
  if [ -n "$(ls -A "$root/data" 2>/dev/null)" ]; then
    cp -R "$root/data/." "$dir/"
  fi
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
