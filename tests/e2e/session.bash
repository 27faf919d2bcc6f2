# The common ground of the end-to-end scripts, sourced by each: a private X
# server with a tray host, a fake home (with two Claude Code logins whose usage
# the fake usage service serves, when it is given), and the app's windows as
# xdotool and xwininfo see them.
#
# The sourcing script sets `app` and `fake_service` first.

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
menu_window() { app_windows | awk '$4 > 64 && $4 != 480 { print; exit }'; }
has_tray_icon() { [ -n "$(tray_icon)" ]; }
has_dock() { [ -n "$(dock_window)" ]; }
has_no_dock() { [ -z "$(dock_window)" ]; }
has_menu() { [ -n "$(menu_window)" ]; }
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
has_display() { [ -s "$work/display" ]; }
has_tray_host() { xdotool search --class trayer >/dev/null 2>&1; }
has_url() { [ -s "$work/url" ]; }

click_tray_icon() {
  local id x y w h
  read -r id x y w h <<<"$(tray_icon)"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "$1"
}

# The X server, the tray host, the fake home and, when given, the fake usage service.
start_session() {
  Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  poll 20 has_display || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"

  trayer --edge top --align right --widthtype request --height 24 --SetDockType true >/dev/null 2>&1 &
  pids+=($!)
  poll 20 has_tray_host || fail "the tray host did not start"

  home="$work/home"
  mkdir -p "$home" "$work/runtime"
  chmod 700 "$work/runtime"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$work/runtime"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY

  if [ -n "$fake_service" ] && [ -x "$fake_service" ]; then
    "$fake_service" >"$work/url" &
    pids+=($!)
    poll 20 has_url || fail "the fake usage service did not start"
    export QUOTARING_API_BASE_URL="$(head -n1 "$work/url")"
    mkdir -p "$home/.claude" "$home/.claude-work"
    echo '{"claudeAiOauth":{"accessToken":"usage-71","expiresAt":4102444800000}}' >"$home/.claude/.credentials.json"
    echo '{"claudeAiOauth":{"accessToken":"usage-42","expiresAt":4102444800000}}' >"$home/.claude-work/.credentials.json"
  fi
}

# Starts the app and waits for its tray icon and, with the fake usage service,
# for the usage of both logins.
start_app() {
  "$app" >"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)

  poll 30 has_tray_icon || fail "no tray icon appeared"

  if [ -n "${QUOTARING_API_BASE_URL:-}" ]; then
    summary="$XDG_DATA_HOME/Quotaring/accounts.json"
    usage_fetched() { grep -q '"session": 42' "$summary" 2>/dev/null && grep -q '"session": 71' "$summary"; }
    poll 30 usage_fetched || fail "the usage of the discovered accounts was not fetched"
  fi
}
