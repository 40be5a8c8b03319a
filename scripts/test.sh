#!/usr/bin/env bash
# Installs the dependencies, builds in build/ and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" RelWithDebInfo

# Fuzz targets of the decoders: built with clang and run a few seconds each,
# so that they keep building and the obvious crashes show at once.
if command -v clang++ >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCORVEL_FUZZ=ON "-DCORVEL_ONLY=geodesy;platform;shared;grib" >/dev/null
  cmake --build "$root/build-fuzz" --target fuzz_tampon fuzz_ais fuzz_ttm fuzz_grib >/dev/null
  for t in fuzz_tampon fuzz_ais fuzz_ttm fuzz_grib; do
    # A target with a seed corpus (the GRIB files) starts from it, whole messages included.
    corpus="$root/build-fuzz/fuzz/corpus_$t"
    if [ -d "$corpus" ]; then set -- -max_len=32768 "$corpus"; else set -- -max_len=4096; fi
    "$root/build-fuzz/fuzz/$t" -max_total_time=5 -rss_limit_mb=1024 "$@" >/dev/null 2>&1 \
      || { echo "$t found a failure" >&2; exit 1; }
  done
  echo "Fuzz targets built and run: fuzz_tampon fuzz_ais fuzz_ttm fuzz_grib"
fi

cd "$root/build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j"$(nproc)"
