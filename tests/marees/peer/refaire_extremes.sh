#!/bin/sh
# Remakes tests/marees/data/extremes_pair_ticon4.txt with the pinned peer
# predictor, installed in a temporary folder (never in the source tree).
# Needs node, npm and the network; the test suite itself needs neither.
# usage: tests/marees/peer/refaire_extremes.sh [TIDES_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
tides=${1:-$root/../shared/data/tides}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
npm install --prefix "$tmp" --no-save --no-audit --no-fund @neaps/tide-predictor@0.11.0 >/dev/null
node "$here/predire_extremes.mjs" "$tmp" "$tides" > "$tmp/extremes.txt"
mv "$tmp/extremes.txt" "$root/tests/marees/data/extremes_pair_ticon4.txt"
