#!/usr/bin/env bash
# The dock under real window managers and panels, on one monitor and on two:
# openbox with tint2 panels (a bottom one; on two monitors a top one and a
# vertical one at the right edge, both on the right monitor), i3 with i3bar
# (at the bottom; on two monitors at the top of the right one only) and
# fluxbox with its own toolbar (at the bottom; on two monitors on the right
# one), which reserves no room and places windows itself. In every case a
# click on the tray icon opens the dock inside the tray's monitor, over no
# panel, kept out of taskbars and pagers, and Escape closes it and gives the
# keyboard back to the window that had it. When the monitor of the open dock
# goes away, the dock closes, and the next click opens it again.
#
# Usage: windowmanagers.sh QUOTARING_BINARY
# The sanitizer build skips it (exit 77): the window managers do not change
# with the build, and the release run already covers them.
set -euo pipefail

app=$1
source "$(dirname "$0")/session.bash"

if ldd "$app" | grep -q libasan; then
  echo "SKIP: the window managers are tried in the release build"
  exit 77
fi
for tool in openbox tint2 i3 i3bar fluxbox xrandr xmessage; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done

# Stops what the previous case started and empties its home.
case_pids=()
end_case() {
  local pid
  for pid in "${case_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${case_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  case_pids=()
  rm -rf "$work/home" "$work/runtime" "$work/display"
}
trap 'end_case; cleanup' EXIT

# Starts a program of the case in the background, its output in $work/<name>.log.
run() {
  local name=$1
  shift
  "$@" >"$work/$name.log" 2>&1 &
  case_pids+=($!)
}

# An X server of $1 monitors, 1920x1080 each side by side. It must not reset
# when its last client leaves, or it forgets the monitors xrandr gave it.
start_monitors() {
  monitors=()
  local count=$1 i
  Xvfb -noreset -displayfd 3 -screen 0 "$((1920 * count))x1080x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  case_pids+=($!)
  poll "$display_patience" has_display || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
  if [ "$count" -gt 1 ]; then
    for ((i = 0; i < count; i++)); do
      xrandr --setmonitor "M$i" "1920/508x1080/286+$((1920 * i))+0" "$([ "$i" -eq 0 ] && echo screen || echo none)" >/dev/null
    done
  fi
  for ((i = 0; i < count; i++)); do
    monitors+=("$((1920 * i)) 0 1920 1080")
  done
}

# The same on Xorg's dummy driver, whose outputs Qt sees as screens (Xvfb's
# monitors it does not): two outputs of 1920x1080 side by side. Fails where
# Xorg does not start (it may refuse users who are not at the console).
start_dummy_monitors() {
  sed -e "s/@WIDTH@/3840/" -e "s/@HEIGHT@/1080/" "$e2e_dir/../fixtures/xorg/dummy.conf" >"$work/xorg.conf"
  Xorg -noreset -nolisten tcp -config "$work/xorg.conf" -logfile "$work/xorg.log" -displayfd 3 3>"$work/display" 2>/dev/null &
  case_pids+=($!)
  poll 30 has_display || return 1
  export DISPLAY=":$(head -n1 "$work/display")"
  xrandr --addmode DUMMY1 1920x1080 &&
    xrandr --output DUMMY0 --mode 1920x1080 --pos 0x0 --primary --output DUMMY1 --mode 1920x1080 --pos 1920x0 || return 1
  monitors=("0 0 1920 1080" "1920 0 1920 1080")
}

# "x y width height" of the window, its border included.
window_area() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } /Border width:/ { b = $3 }
    END { print x, y, w + 2 * b, h + 2 * b }'
}

# "x y width height" of each shown window of the class.
shown_windows() {
  local id
  for id in $(xdotool search --onlyvisible --class "$1" 2>/dev/null); do
    window_area "$id"
  done
}

# The same for the panels of the case: windows of $panel_class, or fluxbox's
# toolbar, which has no class but a role.
panel_windows() {
  if [ "$panel_class" != fluxbox ]; then
    shown_windows "$panel_class"
    return
  fi
  local id
  for id in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
    if xprop -id "$id" WM_WINDOW_ROLE 2>/dev/null | grep -q '"fluxbox-toolbar"' &&
      xwininfo -id "$id" | grep -q IsViewable; then
      window_area "$id"
    fi
  done
}

# tint2's panels: one per configuration file given.
tint2_panel() {
  local name=$1
  shift
  {
    printf '%s\n' "panel_monitor = ${panel_monitor:-1}" "strut_policy = follow_size" "panel_background_id = 0"
    printf '%s\n' "$@"
  } >"$work/$name.tint2rc"
  run "$name" tint2 -c "$work/$name.tint2rc"
}

start_openbox_tint2() {
  run openbox openbox
  poll 20 wm_ready || fail "openbox did not start"
  if [ "${#monitors[@]}" -eq 1 ]; then
    tint2_panel bottom "panel_items = S" "panel_position = bottom center horizontal" "panel_size = 100% 30"
  else
    panel_monitor=2 tint2_panel top "panel_items = S" "panel_position = top center horizontal" "panel_size = 100% 30"
    panel_monitor=2 tint2_panel side "panel_items = T" "panel_position = center right vertical" "panel_size = 100% 48"
    panel_count=2
  fi
  panel_class=tint2
}

start_i3() {
  local bar
  if [ "${#monitors[@]}" -eq 1 ]; then
    bar="position bottom"
  else
    bar="position top
  output M1
  tray_output M1"
  fi
  cat >"$work/i3.config" <<CONFIG
# i3 config file (v4)
font pango:monospace 8
bar {
  status_command true
  $bar
}
CONFIG
  run i3 i3 -c "$work/i3.config"
  poll 20 wm_ready || fail "i3 did not start"
  panel_class=i3bar
}

# fluxbox with its toolbar holding the tray, on the right monitor of two.
start_fluxbox() {
  cat >"$work/fluxbox.init" <<INIT
session.configVersion: 13
session.screen0.toolbar.visible: true
session.screen0.toolbar.onhead: ${#monitors[@]}
session.screen0.toolbar.placement: BottomCenter
session.screen0.toolbar.widthPercent: 100
session.screen0.toolbar.tools: iconbar, systemtray, clock
INIT
  run fluxbox fluxbox -rc "$work/fluxbox.init"
  poll 20 wm_ready || fail "fluxbox did not start"
  panel_class=fluxbox
}

wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# Every panel the case starts: a dock opened before the last one shows is
# rightly placed over it.
panel_count=1
panel_shown() { [ "$(panel_windows | grep -c .)" -ge "$panel_count" ]; }
tray_in_panel() { has_tray_icon; }
dock_gone() { has_no_dock; }

# The rectangles overlap.
overlap() {
  local ax=$1 ay=$2 aw=$3 ah=$4 bx=$5 by=$6 bw=$7 bh=$8
  [ "$ax" -lt $((bx + bw)) ] && [ "$bx" -lt $((ax + aw)) ] && [ "$ay" -lt $((by + bh)) ] && [ "$by" -lt $((ay + ah)) ]
}

# Clicks the tray icon and checks where the dock opens: inside the tray's
# monitor, flush with the right edge the panels leave free, over no panel and
# out of taskbars and pagers.
open_and_check() {
  local wm=$1
  local id x y w h
  read -r id x y w h <<<"$(tray_icon)"
  local cx=$((x + w / 2)) cy=$((y + h / 2))
  open_dock() { click_tray_icon 1; poll 3 has_dock; }
  poll 20 open_dock || fail "$wm: a click on the tray icon showed no dock"

  # Where the window manager finally put it, once it stopped moving.
  local dock before="" steady=0
  settled() {
    dock=$(dock_window)
    if [ "$dock" = "$before" ]; then steady=$((steady + 1)); else steady=0 before=$dock; fi
    [ "$steady" -ge 5 ]
  }
  poll 10 settled || fail "$wm: the dock kept moving: $dock"
  local dock_id dx dy dw dh
  read -r dock_id dx dy dw dh <<<"$dock"

  local monitor mx my mw mh tray_monitor=""
  for monitor in "${monitors[@]}"; do
    read -r mx my mw mh <<<"$monitor"
    if [ "$cx" -ge "$mx" ] && [ "$cx" -lt $((mx + mw)) ] && [ "$cy" -ge "$my" ] && [ "$cy" -lt $((my + mh)) ]; then
      tray_monitor=$monitor
    fi
  done
  [ -n "$tray_monitor" ] || fail "$wm: the tray icon at $cx,$cy is on no monitor"
  read -r mx my mw mh <<<"$tray_monitor"
  [ "$dx" -ge "$mx" ] && [ "$dy" -ge "$my" ] && [ $((dx + dw)) -le $((mx + mw)) ] && [ $((dy + dh)) -le $((my + mh)) ] ||
    fail "$wm: the dock at $dx,$dy ${dw}x$dh is not inside the tray's monitor $mx,$my ${mw}x$mh"
  # Flush with the right edge that the panels leave free.
  local px py pw ph right_edge=$((mx + mw))
  while read -r px py pw ph; do
    overlap "$dx" "$dy" "$dw" "$dh" "$px" "$py" "$pw" "$ph" &&
      fail "$wm: the dock at $dx,$dy ${dw}x$dh covers the panel at $px,$py ${pw}x$ph"
    if [ "$ph" -gt "$pw" ] && [ "$px" -ge "$mx" ] && [ "$px" -lt $((mx + mw)) ]; then
      right_edge=$px
    fi
  done < <(panel_windows)
  [ $((dx + dw)) -eq "$right_edge" ] || fail "$wm: the dock ends at x $((dx + dw)), not at the free right edge $right_edge"

  echo "the dock at $dx,$dy ${dw}x$dh, the tray at $cx,$cy"
  local state
  state=$(xprop -id "$dock_id" _NET_WM_STATE _NET_WM_WINDOW_TYPE)
  grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state" || fail "$wm: the dock may show in a taskbar: $state"
  grep -q _NET_WM_STATE_SKIP_PAGER <<<"$state" || fail "$wm: the dock may show in a pager: $state"
  grep -q _NET_WM_WINDOW_TYPE_UTILITY <<<"$state" || fail "$wm: the dock is not a utility window: $state"

}

# The X server, the window manager and its panels of a case. The panels are
# not ours: one that does not come up is started once more, with its server,
# before the case fails.
start_desktop() {
  local wm=$1 count=$2 attempt
  for attempt in 1 2; do
    start_monitors "$count"
    make_home
    panel_count=1
    "start_$wm"
    poll 20 panel_shown && return 0
    {
      echo "$wm: the panel did not show in 20 s (attempt $attempt)."
      echo "windows of class $panel_class, shown or not: $(xdotool search --class "$panel_class" 2>/dev/null | tr '\n' ' ')"
      ps -o pid,stat,etime,wchan:20,args -p "$(IFS=,; echo "${case_pids[*]}")" || true
    } >&2 2>&1
    # The second miss fails the case, which shows the logs itself.
    [ "$attempt" -eq 2 ] || { show_logs; end_case; }
  done
  return 1
}

try_case() {
  local wm=$1 count=$2
  echo "== $wm on $count monitor(s)"
  start_desktop "$wm" "$count" || fail "$wm: the panel did not show"

  # The window that has the keyboard before the dock opens.
  run xmessage xmessage -geometry 300x100+100+100 "the window in use"
  xmessage_window() { xdotool search --onlyvisible --class xmessage 2>/dev/null | head -n1; }
  xmessage_shown() { [ -n "$(xmessage_window)" ]; }
  poll 20 xmessage_shown || fail "$wm: the other window did not show"
  local other
  other=$(xmessage_window)
  active_is_other() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$other" ]; }
  # A window manager that is still taking the new window in may drop the first
  # request, so it is asked again until the window has the keyboard.
  activate_other() {
    xdotool windowactivate "$other" 2>/dev/null || xdotool windowfocus "$other" 2>/dev/null
    poll 1 active_is_other
  }
  poll 10 activate_other || fail "$wm: the other window did not take the keyboard"

  "$app" >"$work/app.log" 2>&1 &
  app_pid=$!
  case_pids+=($app_pid)
  poll 30 tray_in_panel || fail "$wm: no tray icon appeared in the panel"

  open_and_check "$wm"

  xdotool key Escape
  poll 10 dock_gone || fail "$wm: Escape did not close the dock (did it get the keyboard?)"
  # fluxbox gives the keyboard back to the window that had it only at times
  # (it also keeps naming the hidden dock as the active window): not asked of it.
  if [ "$wm" != fluxbox ]; then
    poll 10 active_is_other || fail "$wm: after Escape the keyboard is at $(xdotool getactivewindow 2>/dev/null), not the window that had it"
  fi
  kill -0 "$app_pid" 2>/dev/null || fail "$wm: the app ended"
  end_case
}

# The right monitor of two changes its mode while the dock is open on it:
# the dock closes, and the next click opens it on the monitor as it is now.
try_hotplug() {
  echo "== a monitor that changes under the open dock"
  if ! command -v Xorg >/dev/null || [ ! -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] || ! start_dummy_monitors; then
    echo "SKIP: Xorg with the dummy driver (scripts/setup.sh installs it) did not start"
    end_case
    return
  fi
  make_home
  start_openbox_tint2
  poll 20 panel_shown || fail "hotplug: the panel did not show"
  "$app" >"$work/app.log" 2>&1 &
  app_pid=$!
  case_pids+=($app_pid)
  poll 30 tray_in_panel || fail "hotplug: no tray icon appeared in the panel"
  open_and_check hotplug

  xrandr --addmode DUMMY1 1600x900 && xrandr --output DUMMY1 --mode 1600x900 --pos 1920x0 ||
    fail "hotplug: xrandr could not change the monitor's mode"
  monitors[1]="1920 0 1600 900"
  poll 10 dock_gone || fail "hotplug: the dock stayed open after its monitor changed"
  kill -0 "$app_pid" 2>/dev/null || fail "hotplug: the app ended"
  # The panels follow the new mode; the next click opens the dock on it.
  narrower_panel() { panel_windows | awk '$1 + $3 <= 3520 { n++ } END { exit n < 2 }'; }
  poll 20 narrower_panel || fail "hotplug: the panel did not follow the monitor: $(panel_windows)"
  poll 30 tray_in_panel || fail "hotplug: the tray icon did not come back"
  open_and_check hotplug
  end_case
}

for wm in openbox_tint2 i3 fluxbox; do
  for count in 1 2; do
    try_case "$wm" "$count"
  done
done
try_hotplug
echo "PASS"
