#!/usr/bin/env bash
# The settings screen in the running app: the strip's Settings tool opens it;
# choosing "Compact" redraws the tray icon at once and the choice survives a
# restart; the hot key toggle lets go of Control-Alt-T and takes it again;
# "Launch at login" writes and removes the autostart entry; "Quit Quotaring"
# ends the app.
#
# Usage: settings.sh QUOTARING_BINARY FAKE_USAGE_SERVER X11PROBE
set -euo pipefail

app=$1
fake_service=$2
probe=$3
source "$(dirname "$0")/session.bash"

accent=0a84ff
autostart_entry() { [ -f "$XDG_CONFIG_HOME/autostart/quotaring.desktop" ]; }
no_autostart_entry() { [ ! -e "$XDG_CONFIG_HOME/autostart/quotaring.desktop" ]; }
hotkey_free() { "$probe" hotkey-free; }
hotkey_held() { ! "$probe" hotkey-free; }

tray_digest() {
  local id
  read -r id _ <<<"$(tray_icon)"
  "$probe" digest "$id"
}

# The command's output once it stays the same for half a second.
steady() {
  local last now
  last=$("$@") || true
  for _ in $(seq 1 40); do
    sleep 0.5
    now=$("$@") || true
    if [ -n "$now" ] && [ "$now" = "$last" ]; then
      echo "$now"
      return 0
    fi
    last=$now
  done
  return 1
}

# The dock's selected menu-bar style segment: "x y width height" in the dock window.
selected_segment() {
  local id
  read -r id _ <<<"$(dock_window)"
  "$probe" widest "$id" "$accent"
}
shows_segments() {
  local _x _y w _h
  read -r _x _y w _h <<<"$(selected_segment)" && [ "${w:-0}" -ge 40 ]
}

start_session
start_usage_service "$fake_service"
start_app "$app"
wait_for_usage
before=$(steady tray_digest) || fail "the tray icon did not settle"

click_tray_icon 1
poll 20 has_dock || fail "a click on the tray icon showed no dock"
read -r dock dock_x dock_y _ _ <<<"$(dock_window)"

# The Settings tool is the strip's last item, just above the strip's bottom padding of 24.
strip_x=$((480 - 33))
strip_bottom=$(steady "$probe" lowest "$dock" "$strip_x") || fail "the dock drew no strip"
xdotool mousemove $((dock_x + strip_x)) $((dock_y + strip_bottom - 24 - 25)) click 1
poll 20 shows_segments || fail "the Settings tool did not open the settings screen"

# The styles are four equal segments, the first one selected; Compact is the
# third. The bubble grows to the screen's width first.
read -r x y w h <<<"$(steady selected_segment)"
compact_x=$((x + 2 * (w + 2)))
xdotool mousemove $((dock_x + compact_x + w / 2)) $((dock_y + y + h / 2)) click 1
compact_selected() {
  local sx _y _w _h
  read -r sx _y _w _h <<<"$(selected_segment)" && [ $((sx - compact_x)) -le 4 ] && [ $((compact_x - sx)) -le 4 ]
}
poll 20 compact_selected || fail "Compact was not shown as chosen"
grep -q '"menuStyle": "compact"' "$XDG_CONFIG_HOME/Quotaring/Quotaring.conf" || fail "Compact was not stored"

# The clicked segment has the keyboard focus: past "Text" comes the hot key toggle.
poll 5 hotkey_held || fail "the app does not hold Control-Alt-T"
xdotool key Tab Tab space
poll 20 hotkey_free || fail "switching the hot key off did not let go of Control-Alt-T"
xdotool key space
poll 20 hotkey_held || fail "switching the hot key on did not take Control-Alt-T again"

# Back through the styles, the accounts' buttons and Back, round to the end of
# the screen: Quit, and before it "Launch at login".
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
xdotool key space
poll 20 autostart_entry || fail "turning on Launch at login wrote no autostart entry"
grep -q "^Exec=.*quotaring" "$XDG_CONFIG_HOME/autostart/quotaring.desktop" || fail "the autostart entry does not start the app"
xdotool key space
poll 20 no_autostart_entry || fail "turning off Launch at login left the autostart entry"

# The strip hangs over the tray, so the icon is looked at with the dock closed.
xdotool key Escape
poll 20 has_no_dock || fail "Escape did not close the dock"
compact=$(steady tray_digest) || fail "the tray icon did not settle after choosing Compact"
[ "$compact" != "$before" ] || fail "choosing Compact did not redraw the tray icon"

# The hot key shows the dock again, on the settings screen with its focus kept.
xdotool key ctrl+alt+t
poll 20 has_dock || fail "Control-Alt-T did not show the dock"
xdotool key Tab space
poll 20 app_ended || fail "Quit Quotaring did not end the app"
wait "$app_pid" || fail "the app ended with status $?"

# A new run draws the compact icon and holds the hot key.
start_app "$app"
poll 30 hotkey_held || fail "the restarted app does not hold Control-Alt-T"
tray_compact() { [ "$(tray_digest)" = "$compact" ]; }
poll 30 tray_compact || fail "the restarted app did not draw the compact icon"
echo "PASS"
