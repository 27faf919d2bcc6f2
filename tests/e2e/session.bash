# What the end-to-end scripts share: a private X server with a tray host, a
# fake home, the fake usage service with two Claude Code logins, the app, and
# helpers to find its windows and, through the accessibility tree, its
# controls. Sourced by tests/e2e/*.sh after `set -euo pipefail`.

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The dock opens below the 24 pixels of the tray host, 800 pixels high.
screen_width=1280
screen_height=824
# How long an X server may take to start on a machine busy with other suites.
display_patience=60

work=$(mktemp -d)
pids=()
cleanup() {
  local pid tries
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  # A program still ending may write one more file into the fake home.
  for pid in "${pids[@]}"; do
    tries=50
    while kill -0 "$pid" 2>/dev/null && [ "$tries" -gt 0 ]; do
      sleep 0.1
      tries=$((tries - 1))
    done
  done
  rm -rf "$work" 2>/dev/null || rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT

# The last words of the other programs the test started.
show_logs() {
  local log
  for log in "$work"/*.log; do
    [ -f "$log" ] && [ "$log" != "$work/app.log" ] && tail -n 20 "$log" | sed "s|^|$(basename "$log" .log): |" >&2
  done
  return 0
}

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/app.log" ] && sed 's/^/app: /' "$work/app.log" >&2
  show_logs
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

# The app's tray icons, left to right; tray_icon is the first.
tray_icons() { app_windows | awk '$4 <= 64 && $5 <= 64' | sort -n -k2; }
tray_icon() { tray_icons | head -n1; }
tray_icon_count() { tray_icons | grep -c . || true; }
# The names of the tray icons' windows, sorted.
tray_icon_names() { tray_icons | while read -r id _; do xdotool getwindowname "$id"; done | sort; }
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

# Clicks button $1 on tray icon $2 (1 when left out).
click_tray_icon() {
  local id x y w h
  read -r id x y w h <<<"$(tray_icons | sed -n "${2:-1}p")"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "$1"
}

# A private X server on a display it picks itself, a tray host, and a fake home.
start_session() {
  start_display
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true ${trayer_options:-} >/dev/null 2>&1 &
  pids+=($!)
  poll 20 has_tray_host || fail "the tray host did not start"
  make_home
}

# The same with a StatusNotifierItem host instead: a session bus and an Xfce
# panel (colour $panel_rgba, "red green blue alpha" from 0 to 1) holding only
# its status tray, in the screen's top left corner.
start_sni_session() {
  start_display
  make_home
  local config="$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
  mkdir -p "$config"
  local rgba="" value
  for value in ${panel_rgba:-0.925 0.925 0.933 1}; do
    rgba+="<value type=\"double\" value=\"$value\"/>"
  done
  cat >"$config/xfce4-panel.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="20"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="26"/>
      <property name="icon-size" type="uint" value="22"/>
      <property name="background-style" type="uint" value="1"/>
      <property name="background-rgba" type="array">$rgba</property>
      <property name="plugin-ids" type="array"><value type="int" value="1"/></property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray">
      <property name="square-icons" type="bool" value="true"/>
    </property>
  </property>
</channel>
XML
  start_session_bus
  xfce4-panel --disable-wm-check >"$work/panel.log" 2>&1 &
  pids+=($!)
  poll 20 has_sni_host || fail "the StatusNotifierItem host did not start"
}

# A session bus of the test's own; the accessibility bus starts on it when first asked for.
start_session_bus() {
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
  pids+=($(cat "$work/bus.pid"))
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
}

# The app publishes its accessibility tree, as it does for a running screen reader.
start_accessibility() {
  start_session_bus
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# The dock as a screen reader sees it (tests/e2e/atspi.py); each look waits
# for the tree with a deadline and fails the script with what the dock shows.
atspi() { /usr/bin/python3 "$e2e_dir/atspi.py" "$@" || fail "accessibility: $*"; }
press() { atspi press "$@"; }
shows() { atspi shows "$@"; }
# Puts the keyboard's focus on the control, as a screen reader does.
focus_on() { atspi grab "$@"; atspi focus "$@"; }
# Replaces the text of the field by typing, as a user does.
type_into() {
  focus_on text "$1"
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
}

start_display() {
  Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  poll "$display_patience" has_display || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
}

make_home() {
  home="$work/home"
  mkdir -p "$home" "$work/runtime"
  chmod 700 "$work/runtime"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$work/runtime"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

watcher_property() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher "$1" 2>/dev/null
}
has_sni_host() { [ "$(watcher_property IsStatusNotifierHostRegistered)" = "(<true>,)" ]; }
# The items registered with the host, one "bus name/object path" a line.
sni_items() { watcher_property RegisteredStatusNotifierItems | grep -o "'[^']*'" | tr -d "'" || true; }
sni_item_count() { sni_items | grep -c . || true; }
# Each registered item's title, sorted.
sni_item_titles() {
  local item
  for item in $(sni_items); do
    gdbus call --session --dest "${item%%/*}" --object-path "/${item#*/}" \
      --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Title 2>/dev/null |
      sed -n "s/^(<'\(.*\)'>,)$/\1/p"
  done | sort
}
# The titles the two accounts' items have.
two_account_titles=$'Quotaring — Claude (default)\nQuotaring — Work'

# The fake usage service ($1), and two signed-in profiles: the default one and ~/.claude-work.
start_usage_service() {
  "$1" >"$work/url" &
  pids+=($!)
  poll 20 has_url || fail "the fake usage service did not start"
  export QUOTARING_API_BASE_URL="$(head -n1 "$work/url")"
  mkdir -p "$home/.claude" "$home/.claude-work"
  echo '{"claudeAiOauth":{"accessToken":"usage-71","expiresAt":4102444800000}}' >"$home/.claude/.credentials.json"
  echo '{"claudeAiOauth":{"accessToken":"usage-42","expiresAt":4102444800000}}' >"$home/.claude-work/.credentials.json"
}

# The app ($1) until its tray icon shows.
start_app() {
  "$1" >"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
  poll 30 has_tray_icon || fail "no tray icon appeared"
}

# Until the app has found both profiles and fetched their usage.
wait_for_usage() {
  local summary="$XDG_DATA_HOME/Quotaring/accounts.json"
  usage_fetched() { grep -q '"session": 42' "$summary" 2>/dev/null && grep -q '"session": 71' "$summary"; }
  poll 30 usage_fetched || fail "the usage of the discovered accounts was not fetched"
}
