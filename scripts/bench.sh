#!/usr/bin/env bash
# Builds the plain (unchecked) programs into build-plain/ and runs the named
# benchmarks under Wine with a private Xvfb, each with its arguments:
#   ./scripts/bench.sh bench_tabs "bench_bars gauge" bench_lists
# Without names it runs every bench_*.exe. Each prints its `name: value` lines
# under a line naming it. LUMETRA_BENCH_NOBUILD=1 skips the build;
# LUMETRA_BENCH_WRAPPER goes before each run, e.g. for instruction counts of
# the timed parts (a build folder configured with -DLUMETRA_BENCH_CALLGRIND=ON):
#   LUMETRA_BUILD_DIR=$PWD/build-cg LUMETRA_BENCH_WRAPPER="valgrind
#   --tool=callgrind --collect-atstart=no --trace-children=yes
#   --callgrind-out-file=/tmp/cg.%p" ./scripts/bench.sh "bench_colours skinned"
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMETRA_BUILD_DIR:-$top/build-plain}

if [ -z "${LUMETRA_BENCH_NOBUILD:-}" ]; then
  LUMETRA_BUILD_DIR="$build" "$top/scripts/build.sh" -DLUMETRA_CHECKED=OFF -DLUMETRA_TESTS=OFF
fi

source "$top/scripts/wine-env.sh"
wine_prefix_prepare
wine_services_start

runs=("$@")
if [ ${#runs[@]} -eq 0 ]; then
  for exe in "$build"/bin/bench_*.exe; do
    runs+=("$(basename "$exe" .exe)")
  done
fi
status=0
cd "$build/bin"
for run in "${runs[@]}"; do
  read -r -a words <<<"$run"
  echo "== ${run}"
  read -r -a wrapper <<<"${LUMETRA_BENCH_WRAPPER:-}"
  "${wrapper[@]}" wine "./${words[0]}.exe" "${words[@]:1}" || status=$?
done
exit "$status"
