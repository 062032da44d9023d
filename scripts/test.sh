#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under Wine with Xvfb.
# Ends with one summary line "N passed, N failed".
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMETRA_BUILD_DIR:-$top/build}

"$top/scripts/setup.sh"
lanes=${LUMETRA_TEST_LANES:-4}

# The Wine prefixes (the first made by wineboot, the lanes' copied from it)
# are made while the build runs: most of that is waiting for Wine's start and
# for the disk, which the compiles beside it fill; after the build it took a
# minute of a two-core machine. The build's own Wine programs (the skin tool)
# run in the user's prefix, not in these.
mkdir -p "$build"
( source "$top/scripts/wine-env.sh" && wine_prefixes_prepare "$lanes" ) > "$build/wine-prepare.log" 2>&1 &
prepare=$!
build_status=0
LUMETRA_BUILD_DIR="$build" "$top/scripts/build.sh" -DLUMETRA_CHECKED=ON -DLUMETRA_TESTS=ON -DLUMETRA_BENCH=OFF ||
  build_status=$?
prepare_status=0
wait "$prepare" || prepare_status=$?
[ "$build_status" -eq 0 ] || exit "$build_status"
if [ "$prepare_status" -ne 0 ]; then
  cat "$build/wine-prepare.log" >&2
  exit "$prepare_status"
fi

source "$top/scripts/wine-env.sh"
wine_prefix_prepare
wine_services_start

# Window tests spend most of their time waiting (for the wine server, the X
# server, timers and settling paints), not computing: one of them keeps about a
# fifth of a core busy. So they run side by side, each on a lane of its own
# (a display, a prefix and a wine server: focus, capture and the cursor are a
# lane's own), and CTest runs as many tests at once as there are lanes and cores.
wine_lanes_start "$lanes"
spec="$build/test-lanes.json"
{
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktops": ['
  for ((k = 0; k < lanes; k++)); do
    [ "$k" -gt 0 ] && printf ', '
    printf '{"id": "%d", "slots": 1}' "$k"
  done
  printf ']}]}\n'
} > "$spec"
jobs=$(( $(nproc) + lanes ))

log="$build/ctest.log"
set +e
( cd "$build" && ctest --output-on-failure --no-tests=error -j"$jobs" --resource-spec-file "$spec" \
    --timeout 600 "$@" ) 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
wine_services_stop

passed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' "$log" || true)
failed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(\*\*\*|Failed|Timeout|Exception|Not Run)' "$log" || true)
echo "${passed} passed, ${failed} failed"
exit "$status"
