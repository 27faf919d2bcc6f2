#!/usr/bin/env bash
# The settings screen in the running app: the strip's Settings tool opens it;
# choosing "Compact" redraws the tray icon at once and the choice survives a
# restart; the hot key toggle lets go of Control-Alt-T and takes it again;
# "Launch at login" writes and removes the autostart entry; "Quit Quotaring"
# ends the app. Controls are found and pressed through the accessibility tree.
#
# Usage: settings.sh QUOTARING_BINARY FAKE_USAGE_SERVER X11PROBE
set -euo pipefail

app=$1
fake_service=$2
probe=$3
source "$(dirname "$0")/session.bash"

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

start_session
start_accessibility
start_usage_service "$fake_service"
start_app "$app"
wait_for_usage
before=$(steady tray_digest) || fail "the tray icon did not settle"

click_tray_icon 1
poll 20 has_dock || fail "a click on the tray icon showed no dock"
press "page tab" "Settings"
shows heading "Settings"

# The styles are radio buttons, the first one chosen; Compact is stored.
atspi state "radio button" "Rings + %" checked
press "radio button" "Compact"
atspi state "radio button" "Compact" checked
atspi state "radio button" "Rings + %" '!checked'
grep -q '"menuStyle": "compact"' "$XDG_CONFIG_HOME/Quotaring/Quotaring.conf" || fail "Compact was not stored"

# The hot key toggle lets go of Control-Alt-T and takes it again; Space
# presses the focused toggle as a click does.
hotkey_toggle="Open Quotaring with*"
poll 5 hotkey_held || fail "the app does not hold Control-Alt-T"
press "check box" "$hotkey_toggle"
poll 20 hotkey_free || fail "switching the hot key off did not let go of Control-Alt-T"
atspi state "check box" "$hotkey_toggle" '!checked'
focus_on "check box" "$hotkey_toggle"
xdotool key space
poll 20 hotkey_held || fail "switching the hot key on did not take Control-Alt-T again"
atspi state "check box" "$hotkey_toggle" checked

# "Launch at login" writes the autostart entry and removes it again.
press "check box" "Launch at login"
poll 20 autostart_entry || fail "turning on Launch at login wrote no autostart entry"
grep -q "^Exec=.*quotaring" "$XDG_CONFIG_HOME/autostart/quotaring.desktop" || fail "the autostart entry does not start the app"
press "check box" "Launch at login"
poll 20 no_autostart_entry || fail "turning off Launch at login left the autostart entry"

# The strip hangs over the tray, so the icon is looked at with the dock closed.
xdotool key Escape
poll 20 has_no_dock || fail "Escape did not close the dock"
compact=$(steady tray_digest) || fail "the tray icon did not settle after choosing Compact"
[ "$compact" != "$before" ] || fail "choosing Compact did not redraw the tray icon"

# The hot key shows the dock again, on the settings screen, with the focus on
# the strip's first item; Shift-Tab goes round to the screen's last control,
# Quit, which scrolls into view, and Return ends the app.
xdotool key ctrl+alt+t
poll 20 has_dock || fail "Control-Alt-T did not show the dock"
shows heading "Settings"
atspi focus "page tab" "Claude (default)*"
xdotool key shift+Tab
atspi focus "push button" "Quit Quotaring"
xdotool key Return
poll 20 app_ended || fail "Quit Quotaring did not end the app"
wait "$app_pid" || fail "the app ended with status $?"

# A new run draws the compact icon and holds the hot key.
start_app "$app"
poll 30 hotkey_held || fail "the restarted app does not hold Control-Alt-T"
tray_compact() { [ "$(tray_digest)" = "$compact" ]; }
poll 30 tray_compact || fail "the restarted app did not draw the compact icon"
echo "PASS"
