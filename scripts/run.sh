#!/usr/bin/env bash
# Installs what is missing, builds, and starts the converter under Wine.
# Uses the current X display; without one it starts a private Xvfb.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMETRA_BUILD_DIR:-$top/build}

"$top/scripts/setup.sh"
LUMETRA_BUILD_DIR="$build" "$top/scripts/build.sh"

source "$top/scripts/wine-env.sh"
wine_prefix_prepare
if [ -n "${DISPLAY:-}" ]; then
  export LUMETRA_USE_DISPLAY=1
else
  echo "run: no X display; starting the converter on a private Xvfb display"
fi
wine_services_start

program="$build/bin/lumetra.exe"
if [ ! -x "$program" ]; then
  echo "run: the converter program is not built yet; the build only produces the framework and its tests so far"
  exit 0
fi
cd "$build/bin"
wine "$program"
