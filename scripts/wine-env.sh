# Sourced by the test and run scripts: a private Wine prefix in the build folder,
# prepared once, and the services a run needs, each stopped by its own process id.
#   wine_prefix_prepare   make $WINEPREFIX if it is not ready
#   wine_prefixes_prepare N  that, and the prefixes of lanes 1..N-1 (no service started)
#   wine_services_start   Xvfb (unless LUMETRA_USE_DISPLAY), wine server, keep-alive
#   wine_lanes_start N    N-1 more lanes beside the first, each a display, a prefix,
#                         a wine server and a keep-alive of its own (window tests
#                         run side by side, one to a lane: see scripts/wine-lane.sh)
#   wine_services_stop    stop them all again (installed as an EXIT trap by the start)

# The sourcing script sets $build, the build folder that holds the prefix.
: "${build:?wine-env.sh needs \$build, the build folder}"

WINESERVER_BIN=/usr/lib/wine/wineserver
[ -x "$WINESERVER_BIN" ] || WINESERVER_BIN=$(command -v wineserver || true)

export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEARCH=win64
# No Mono, no Gecko install prompts; no crash debugger, so a crash fails the test at once.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

wine_prefix_prepare() {
  if [ -f "$WINEPREFIX/.lumetra-ready" ]; then
    return 0
  fi
  echo "wine: preparing the prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  local reg="$build/prefix.reg"
  # Managed=N: without a window manager every hide of a top-level window waits
  # about 2 s and non-client painting is cut away. The crash debugger is off.
  # The visual theme is fixed to Wine's built-in one so pixels are stable.
  cat > "$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Auto"="0"
"Debugger"=-

[HKEY_CURRENT_USER\Control Panel\Desktop]
"FontSmoothing"="0"
REG
  wine regedit /S "$reg" >/dev/null 2>&1
  # This Wine build does not find the fonts where fonts-wine puts them.
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  "$WINESERVER_BIN" -w
  touch "$WINEPREFIX/.lumetra-ready"
}

# The services of each lane, by lane number (lane 0 is the one
# wine_services_start makes; its display may be the user's own).
XVFB_PIDS=()
WINESERVER_PIDS=()
KEEPALIVE_PIDS=()

# Starts a private Xvfb and prints its display (":N").
xvfb_start() {
  local fdfile i
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  XVFB_PIDS[$1]=$!
  for i in $(seq 1 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  if [ ! -s "$fdfile" ]; then
    echo "wine: Xvfb did not start" >&2
    rm -f "$fdfile"
    return 1
  fi
  LANE_DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
}

# The wine server and keep-alive of lane $1, in the prefix and display the
# environment names. The first Wine program of a prefix starts its desktop
# and system processes, which inherit that program's output and live as long
# as the keep-alive does: the lane is ready once the keep-alive has made its
# window (and so started them itself, with no output), and only then may a
# test program start there, else it would keep its output open, and CTest
# waiting for it, until its time limit.
lane_wine_start() {
  "$WINESERVER_BIN" -f -p >/dev/null 2>&1 &
  WINESERVER_PIDS[$1]=$!
  sleep 0.3
  if [ -x "$build/bin/keepalive.exe" ]; then
    local ready="$build/keepalive-ready-$1" i
    rm -f "$ready"
    wine "$build/bin/keepalive.exe" "Z:${ready//\//\\}" >/dev/null 2>&1 </dev/null &
    KEEPALIVE_PIDS[$1]=$!
    for i in $(seq 1 600); do
      [ -e "$ready" ] && break
      sleep 0.1
    done
    [ -e "$ready" ] || echo "wine: the keep-alive of lane $1 made no window in 60 s" >&2
    rm -f "$ready"
  fi
}

wine_services_start() {
  trap wine_services_stop EXIT
  trap 'exit 130' INT TERM
  if [ -z "${LUMETRA_USE_DISPLAY:-}" ]; then
    xvfb_start 0 || return 1
    export DISPLAY=$LANE_DISPLAY
    # Xlib looks for the user's resources again at every query while it has
    # no resource database: a bare Xvfb has none (a desktop session gets one
    # from xrdb), so every font Wine selected into a window's DC opened
    # ~/.Xdefaults and ~/.Xdefaults-HOST anew. An empty resource file gives
    # it a database, read once (every lane's programs inherit it).
    export XENVIRONMENT=/dev/null
  fi
  lane_wine_start 0
  export LUMETRA_LANE_0_DISPLAY=$DISPLAY LUMETRA_LANE_0_PREFIX=$WINEPREFIX
}

# A lane's prefix is a copy of the first one, made again whenever that one
# was prepared anew. The system's programs and libraries (nine tenths of a
# prefix, which nothing writes once it is prepared) are hard links to the
# first prefix's files; the registry and the users' folders are copies.
lane_prefix_prepare() {
  local prefix=$1
  if [ -f "$prefix/.lumetra-ready" ] && [ ! "$WINEPREFIX/.lumetra-ready" -nt "$prefix/.lumetra-ready" ]; then
    return 0
  fi
  rm -rf "$prefix"
  mkdir -p "$prefix/drive_c/windows"
  local entry
  for entry in "$WINEPREFIX"/* "$WINEPREFIX"/.[!.]*; do
    [ -e "$entry" ] || [ -L "$entry" ] || continue
    [ "$(basename "$entry")" = drive_c ] && continue
    cp -a "$entry" "$prefix/"
  done
  for entry in "$WINEPREFIX"/drive_c/*; do
    [ "$(basename "$entry")" = windows ] && continue
    cp -a "$entry" "$prefix/drive_c/"
  done
  for entry in "$WINEPREFIX"/drive_c/windows/*; do
    case "$(basename "$entry")" in
      system32|syswow64|winsxs) cp -al "$entry" "$prefix/drive_c/windows/" ;;
      *) cp -a "$entry" "$prefix/drive_c/windows/" ;;
    esac
  done
  rm -f "$prefix/.lumetra-ready"
  touch "$prefix/.lumetra-ready"
}

# Lanes 1 to N-1 (after wine_services_start): a window test holds one lane's
# display, so N of them run at once without taking each other's focus,
# capture or cursor. Each lane has a prefix of its own, since a wine server
# (which keeps the focus and the foreground window) serves one prefix.
wine_prefixes_prepare() {
  local lanes=$1 k
  wine_prefix_prepare
  for ((k = 1; k < lanes; k++)); do
    lane_prefix_prepare "$build/wineprefix-lane$k"
  done
}

wine_lanes_start() {
  local lanes=$1 k
  for ((k = 1; k < lanes; k++)); do
    local prefix="$build/wineprefix-lane$k"
    lane_prefix_prepare "$prefix"
    xvfb_start "$k" || return 1
    export "LUMETRA_LANE_${k}_DISPLAY=$LANE_DISPLAY" "LUMETRA_LANE_${k}_PREFIX=$prefix"
    # The lane's server and keep-alive take its prefix and display from the
    # environment they start in.
    local first_prefix=$WINEPREFIX first_display=${DISPLAY:-}
    export WINEPREFIX=$prefix DISPLAY=$LANE_DISPLAY
    lane_wine_start "$k"
    export WINEPREFIX=$first_prefix DISPLAY=$first_display
  done
}

wine_services_stop() {
  set +e
  local k
  for k in "${!WINESERVER_PIDS[@]}"; do
    [ -n "${KEEPALIVE_PIDS[$k]:-}" ] && kill "${KEEPALIVE_PIDS[$k]}" 2>/dev/null
    # Ends every Wine process still alive in the lane's prefix, then the server itself.
    if [ "$k" = 0 ]; then
      "$WINESERVER_BIN" -k 2>/dev/null
    else
      WINEPREFIX="$build/wineprefix-lane$k" "$WINESERVER_BIN" -k 2>/dev/null
    fi
    kill "${WINESERVER_PIDS[$k]}" 2>/dev/null
    wait "${WINESERVER_PIDS[$k]}" 2>/dev/null
    [ -n "${KEEPALIVE_PIDS[$k]:-}" ] && wait "${KEEPALIVE_PIDS[$k]}" 2>/dev/null
  done
  for k in "${!XVFB_PIDS[@]}"; do
    kill "${XVFB_PIDS[$k]}" 2>/dev/null
    wait "${XVFB_PIDS[$k]}" 2>/dev/null
  done
  XVFB_PIDS=() WINESERVER_PIDS=() KEEPALIVE_PIDS=()
}
