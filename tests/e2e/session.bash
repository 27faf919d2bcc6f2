# Shared by the end-to-end scripts (sourced, not a test itself): a private X
# server with a tray host, a private home, waiting, failing with the app's
# output, and finding the app's windows. Everything started is ended on exit.

screen_width=1280
screen_height=800

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/app.log" ] && sed 's/^/app: /' "$work/app.log" >&2
  exit 1
}

# Runs the command until it succeeds, for at most $1 seconds.
poll() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# The app's visible windows, one "id x y width height" line each.
app_windows() {
  local id
  for id in $(xdotool search --onlyvisible --class quotaring 2>/dev/null); do
    xwininfo -id "$id" | awk -v id="$id" '
      /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
      /Width:/ { w = $2 } /Height:/ { h = $2 }
      END { print id, x, y, w, h }'
  done
}

tray_icon() { app_windows | awk '$4 <= 64 && $5 <= 64 { print; exit }'; }
dock_window() { app_windows | awk '$4 == 480 { print; exit }'; }
has_tray_icon() { [ -n "$(tray_icon)" ]; }
has_dock() { [ -n "$(dock_window)" ]; }
has_display() { [ -s "$work/display" ]; }
has_tray_host() { xdotool search --class trayer >/dev/null 2>&1; }

click_tray_icon() {
  local id x y w h
  read -r id x y w h <<<"$(tray_icon)"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "$1"
}

# A private X server on a display it picks itself, with a tray host.
start_x_session() {
  Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  poll 20 has_display || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"

  trayer --edge top --align right --widthtype request --height 24 --SetDockType true >/dev/null 2>&1 &
  pids+=($!)
  poll 20 has_tray_host || fail "the tray host did not start"
}

# An empty home for the app, in $home.
use_private_home() {
  home="$work/home"
  mkdir -p "$home" "$work/runtime"
  chmod 700 "$work/runtime"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$work/runtime"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}
