#!/usr/bin/env bash
# Runs a Windows test program under Wine in the lane CTest gave it: a window
# test asks for one "desktops" slot (see tests/CMakeLists.txt), and CTest names
# the slot's id in CTEST_RESOURCE_GROUP_0_DESKTOPS ("id:2,slots:1"). Lane k's
# display and prefix are in LUMETRA_LANE_<k>_DISPLAY and LUMETRA_LANE_<k>_PREFIX
# (scripts/wine-env.sh). A program without a slot runs where the environment
# points: the first lane.
lane=
if [[ ${CTEST_RESOURCE_GROUP_0_DESKTOPS:-} =~ id:([0-9]+) ]]; then
  lane=${BASH_REMATCH[1]}
fi
if [ -n "$lane" ]; then
  display_var="LUMETRA_LANE_${lane}_DISPLAY"
  prefix_var="LUMETRA_LANE_${lane}_PREFIX"
  if [ -n "${!display_var:-}" ] && [ -n "${!prefix_var:-}" ]; then
    export DISPLAY=${!display_var} WINEPREFIX=${!prefix_var}
  fi
fi
exec wine "$@"
