#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under Wine with Xvfb.
# Ends with one summary line "N passed, N failed".
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMETRA_BUILD_DIR:-$top/build}

"$top/scripts/setup.sh"
LUMETRA_BUILD_DIR="$build" "$top/scripts/build.sh" -DLUMETRA_CHECKED=ON -DLUMETRA_TESTS=ON

source "$top/scripts/wine-env.sh"
wine_prefix_prepare
wine_services_start

log="$build/ctest.log"
set +e
( cd "$build" && ctest --output-on-failure --no-tests=error -j"$(nproc)" --timeout 600 "$@" ) 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
wine_services_stop

passed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' "$log" || true)
failed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(\*\*\*|Failed|Timeout|Exception|Not Run)' "$log" || true)
echo "${passed} passed, ${failed} failed"
exit "$status"
