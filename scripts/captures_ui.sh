#!/usr/bin/env bash
# Pictures of the chart's windows and dialogs, drawn offscreen by the
# scenario test that checks them, for docs/ui/.
#   scripts/captures_ui.sh [BUILD_DIR] [OUT_DIR]    defaults: build, docs/ui
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$(mkdir -p "${2:-$root/docs/ui}" && cd "${2:-$root/docs/ui}" && pwd)
QT_QPA_PLATFORM=offscreen CORVEL_CAPTURES_DIR="$out" \
  "$build/tests/scenarios_tx25" --gtest_filter='Tx25Captures.*'
ls "$out"
