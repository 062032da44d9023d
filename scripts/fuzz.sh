#!/usr/bin/env bash
# Runs the fuzz harness (tests/fuzz) under Wine: N inputs (default 3000) shared
# out among the kinds (mutated packed skins, skin folders and form
# descriptions, hint texts, form descriptions of the registered classes and
# the sweep of their integer properties), each kind in a process of its own,
# all at once. Prints a line per failing input and a summary line per kind;
# failing inputs are kept in build/fuzz-failures (emptied first; another
# folder with --keep DIR), with failures.txt naming each one's kind, number,
# seed and reason.
#   scripts/fuzz.sh [N] [--seed S] [--from A] [--kinds packed,folder,form,markup,classes,sweep] [--keep DIR]
# Exit status 0 when every input passed, 1 when one failed.
#   scripts/fuzz.sh file KIND FILE [--no-shown]
# Runs one kept input (a packed skin, a skin folder, a form description or a
# hint text, as the failures folder holds them) again, with the same roads and
# limits: exit status 0 when it passes, 1 when it fails (the reason printed).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMETRA_BUILD_DIR:-$top/build}

build_harness() {
  "$top/scripts/setup.sh"
  # The test flags: undefined behaviour and failed assertions stop an input.
  cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
    -DLUMETRA_CHECKED=ON -DLUMETRA_TESTS=ON >/dev/null
  cmake --build "$build" -j"$(nproc)" --target fuzz
}

if [ "${1:-}" = "file" ]; then
  shift
  if [ $# -lt 2 ]; then
    echo "usage: scripts/fuzz.sh file KIND FILE [--no-shown]" >&2
    exit 2
  fi
  kind=$1
  file=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
  shift 2
  build_harness
  source "$top/scripts/wine-env.sh"
  wine_prefix_prepare
  wine_services_start
  set +e
  wine "$build/bin/fuzz.exe" file "$kind" "$file" "$@"
  status=$?
  set -e
  wine_services_stop
  exit "$status"
fi

count=3000
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  count=$1
  shift
fi
keep=$build/fuzz-failures
args=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--keep" ] && [ $# -gt 1 ]; then
    keep=$(mkdir -p "$2" && cd "$2" && pwd)
    shift 2
  else
    args+=("$1")
    shift
  fi
done

build_harness

source "$top/scripts/wine-env.sh"
wine_prefix_prepare
wine_services_start

rm -rf "$keep"
mkdir -p "$keep"
set +e
wine "$build/bin/fuzz.exe" run --count "$count" --keep "$keep" "${args[@]}"
status=$?
set -e
wine_services_stop
rmdir "$keep" 2>/dev/null || echo "failing inputs kept in $keep"
exit "$status"
