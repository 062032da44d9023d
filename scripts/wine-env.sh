# Sourced by the test and run scripts: a private Wine prefix in the build folder,
# prepared once, and the services a run needs, each stopped by its own process id.
#   wine_prefix_prepare   make $WINEPREFIX if it is not ready
#   wine_services_start   Xvfb (unless LUMETRA_USE_DISPLAY), wine server, keep-alive
#   wine_services_stop    stop them again (installed as an EXIT trap by the start)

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

XVFB_PID=
WINESERVER_PID=
KEEPALIVE_PID=

wine_services_start() {
  trap wine_services_stop EXIT
  trap 'exit 130' INT TERM
  if [ -z "${LUMETRA_USE_DISPLAY:-}" ]; then
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 1 100); do
      [ -s "$fdfile" ] && break
      sleep 0.1
    done
    if [ ! -s "$fdfile" ]; then
      echo "wine: Xvfb did not start" >&2
      rm -f "$fdfile"
      return 1
    fi
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
  fi
  "$WINESERVER_BIN" -f -p >/dev/null 2>&1 &
  WINESERVER_PID=$!
  sleep 0.3
  if [ -x "$build/bin/keepalive.exe" ]; then
    wine "$build/bin/keepalive.exe" >/dev/null 2>&1 &
    KEEPALIVE_PID=$!
  fi
}

wine_services_stop() {
  set +e
  [ -n "$KEEPALIVE_PID" ] && kill "$KEEPALIVE_PID" 2>/dev/null
  # Ends every Wine process still alive in this prefix, then the server itself.
  [ -n "$WINESERVER_PID" ] && "$WINESERVER_BIN" -k 2>/dev/null
  if [ -n "$WINESERVER_PID" ]; then
    kill "$WINESERVER_PID" 2>/dev/null
    wait "$WINESERVER_PID" 2>/dev/null
  fi
  [ -n "$KEEPALIVE_PID" ] && wait "$KEEPALIVE_PID" 2>/dev/null
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  KEEPALIVE_PID= WINESERVER_PID= XVFB_PID=
}
