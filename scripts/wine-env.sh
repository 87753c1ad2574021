# Sourced by the test and run scripts: a Wine prefix set up for fast, robust
# runs, an X display and a persistent wineserver, all stopped on exit.

WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export WINEDEBUG=-all
# No crash dialog (a crash would hang the run) and no Mono or Gecko installer.
# Nor the drivers of Wine's device buses (HID devices such as game pads, and
# USB), which Tavrin does not use: they took a process of their own (10 MB)
# in every Wine start.
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d;winebus.sys=d;wineusb.sys=d"

tavrin_started_xvfb=""
tavrin_started_wineserver=""
tavrin_desktop_keeper=""
tavrin_desktop_opener=""

tavrin_wine_cleanup() {
  if [[ -n "$tavrin_desktop_opener" ]]; then
    kill "$tavrin_desktop_opener" >/dev/null 2>&1 || true
    wait "$tavrin_desktop_opener" 2>/dev/null || true
    tavrin_desktop_opener=""
  fi
  if [[ -n "$tavrin_desktop_keeper" ]]; then
    kill "$tavrin_desktop_keeper" >/dev/null 2>&1 || true
    wait "$tavrin_desktop_keeper" 2>/dev/null || true
    tavrin_desktop_keeper=""
  fi
  if [[ -n "$tavrin_started_wineserver" ]]; then
    "$WINESERVER" -k >/dev/null 2>&1 || true
    "$WINESERVER" -w >/dev/null 2>&1 || true
  fi
  if [[ -n "$tavrin_started_xvfb" ]]; then
    kill "$tavrin_started_xvfb" >/dev/null 2>&1 || true
  fi
}

# Creates the prefix in $WINEPREFIX unless it exists, with the settings that
# keep windows fast without a window manager and fonts resolvable. Of the
# services that Wine starts with its server, the event log and Plug and Play
# (device arrival) are left to start when a program asks for them: Tavrin
# does not, and each took a process of its own (4 and 9 MB) and its turn in
# Wine's start, before which no program runs.
tavrin_wine_prefix() {
  if [[ -f "$WINEPREFIX/.tavrin-ready" ]]; then return; fi
  mkdir -p "$WINEPREFIX"
  "$WINE" wineboot -i >/dev/null 2>&1
  local reg="$WINEPREFIX/tavrin-settings.reg"
  cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Segoe UI"="DejaVu Sans"
"Arial"="Liberation Sans"
"Microsoft Sans Serif"="Liberation Sans"

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services\Eventlog]
"Start"=dword:00000003

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Services\PlugPlay]
"Start"=dword:00000003
REG
  # TAVRIN_TEST_DPI runs the prefix at another DPI (for example 144).
  if [[ -n "${TAVRIN_TEST_DPI:-}" ]]; then
    printf '\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' \
      "$TAVRIN_TEST_DPI" >>"$reg"
  fi
  "$WINE" regedit /S "$(winepath_of "$reg")" >/dev/null 2>&1
  "$WINESERVER" -w
  touch "$WINEPREFIX/.tavrin-ready"
}

# Wine links the prefix's user folders (Desktop, Documents, Downloads and
# the rest) to the home folder. A prefix that tests run in gets folders of
# its own in their place: what a test saves there stays in the prefix, out
# of the home of whoever runs the tests.
tavrin_wine_user_folders_inside() {
  local folder
  for folder in "$WINEPREFIX"/drive_c/users/*/*; do
    if [[ -L "$folder" ]]; then
      rm "$folder"
      mkdir "$folder"
    fi
  done
}

winepath_of() { echo "Z:${1//\//\\}"; }

# Starts Xvfb when no display is set.
tavrin_display() {
  if [[ -n "${DISPLAY:-}" ]]; then return; fi
  local display=:$((90 + RANDOM % 400))
  while [[ -e "/tmp/.X11-unix/X${display#:}" ]]; do display=:$((90 + RANDOM % 400)); done
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  tavrin_started_xvfb=$!
  export DISPLAY=$display
  for _ in $(seq 50); do
    [[ -e "/tmp/.X11-unix/X${display#:}" ]] && return
    sleep 0.1
  done
  echo "wine-env: Xvfb did not start on $display" >&2
  return 1
}

# A persistent wineserver makes every later process start in tens of
# milliseconds instead of half a second. A server that already runs for the
# prefix (the browser started earlier from it) is used as it is and left
# running at the end: `wineserver -p` then answers 2; tavrin_started_wineserver
# tells whether this script started it.
# Wine's own services start with the first program; the desktop keeper and
# the desktop's start (tavrin_keep_desktop) are the first, with their output
# sent nowhere, which keeps the services from holding a test's output open.
# The prefix was booted when it was made (tavrin_wine_prefix): booting it
# again on every start would only repeat that, for seconds.
tavrin_wineserver() {
  tavrin_wineserver_start
  tavrin_keep_desktop
}

tavrin_wineserver_start() {
  local status=0
  "$WINESERVER" -p >/dev/null 2>&1 || status=$?
  case $status in
    0) tavrin_started_wineserver=1 ;;
    2) ;;
    *)
      echo "wine-env: wineserver did not start (status $status)" >&2
      return 1
      ;;
  esac
}

# Wine closes the prefix's desktop (explorer.exe /desktop) a moment after the
# last program on it ends, and starts it again for the next program that
# needs it. A program that starts while it closes, or while a busy machine is
# slow to start it, gets no window: CreateWindowExW fails ("The explorer
# process failed to start"). So the desktop is opened here, once, and kept
# while the script runs by a console program that only waits for input. Its
# input is a pipe from this shell: it ends with the script however the script
# ends, and the cleanup ends it first.
tavrin_keep_desktop() {
  tavrin_open_desktop
  tavrin_await_desktop
}

# The two halves of tavrin_keep_desktop, for a script that has other work to
# do while Wine starts its services and desktop (seconds):
# tavrin_open_desktop starts the keeper and the desktop's start and returns
# at once; tavrin_await_desktop waits until the desktop is there.
tavrin_open_desktop() {
  # Both named by their full Windows path: a bare name is started through
  # Wine's start.exe, which would stay beside the keeper (3 MB).
  coproc tavrin_desktop_keeper_pipe { exec "$WINE" 'C:\windows\system32\cmd.exe' >/dev/null 2>&1; }
  tavrin_desktop_keeper=$tavrin_desktop_keeper_pipe_PID
  # rundll32 opens a hidden window, which starts the desktop, and ends. The
  # desktop takes rundll32's output, which goes nowhere: a desktop started by
  # a test would hold that test's output open for as long as it is kept.
  "$WINE" 'C:\windows\system32\rundll32.exe' user32.dll,GetDesktopWindow >/dev/null 2>&1 </dev/null &
  tavrin_desktop_opener=$!
}

tavrin_await_desktop() {
  wait "$tavrin_desktop_opener"
  tavrin_desktop_opener=""
}
