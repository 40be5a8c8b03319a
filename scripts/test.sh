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
    -DCORVEL_FUZZ=ON "-DCORVEL_ONLY=geodesy;platform;shared" >/dev/null
  cmake --build "$root/build-fuzz" --target fuzz_tampon fuzz_ais fuzz_ttm >/dev/null
  for t in fuzz_tampon fuzz_ais fuzz_ttm; do
    "$root/build-fuzz/fuzz/$t" -max_total_time=5 -rss_limit_mb=1024 -max_len=4096 >/dev/null 2>&1 \
      || { echo "$t found a failure" >&2; exit 1; }
  done
  echo "Fuzz targets built and run: fuzz_tampon fuzz_ais fuzz_ttm"
fi

cd "$root/build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j"$(nproc)"
