#!/usr/bin/env bash
# Configures and builds everything into build/ (programs in build/bin).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMETRA_BUILD_DIR:-$top/build}

# A new build folder is made for Ninja; one made before keeps its generator.
generator=()
if [ ! -f "$build/CMakeCache.txt" ]; then
  generator=(-G Ninja)
fi
cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" "$@" >/dev/null
# Two jobs more than the cores, as Ninja chooses by itself: a job waiting for
# the disk leaves its core to another, and on a machine whose cores other work
# shares, the build keeps its part of them.
cmake --build "$build" -j"$(( $(nproc) + 2 ))"
