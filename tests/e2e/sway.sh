#!/usr/bin/env bash
# The app in a Wayland session: headless sway with two outputs of different
# sizes and waybar's tray on the second. The app starts under XWayland,
# registers its icon with waybar's StatusNotifierItem watcher, and a second
# `quotaring` (what a desktop shortcut runs) opens the dock on the focused
# output, which the README's sway rule puts at that output's right edge below
# its bar, as high as the room the bar leaves; the dock has the keyboard and
# Escape closes it. Every opening lands alike, on either output, also right
# after one on the other.
#
# Usage: sway.sh QUOTARING_BINARY
# sway refuses to run as root: as root the script runs itself again as the
# user nobody, and skips (exit 77) where that user cannot run the app.
set -euo pipefail

app=$1

if ldd "$app" | grep -q libasan; then
  echo "SKIP: the Wayland session is tried in the release build"
  exit 77
fi
for tool in sway swaymsg waybar Xwayland python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done
if [ "$(id -u)" -eq 0 ]; then
  as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  if ! "${as_nobody[@]}" test -x "$app" || ! "${as_nobody[@]}" test -r "$0"; then
    echo "SKIP: sway refuses to run as root, and the user nobody cannot run $app"
    exit 77
  fi
  exec "${as_nobody[@]}" bash "$0" "$@"
fi

source "$(dirname "$0")/session.bash"
bar_height=30
# "name x y width height" of each output; the bar and the tray are on the second.
outputs=("HEADLESS-1 0 0 1920 1080" "HEADLESS-2 1920 0 1600 1200")
bar_output=HEADLESS-2

make_home
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
pids+=($(cat "$work/bus.pid"))
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")

cat >"$work/waybar.json" <<JSON
{ "output": "$bar_output", "position": "top", "height": $bar_height, "modules-right": ["tray"] }
JSON
# The rule the README gives.
{
  echo "xwayland force"
  for output in "${outputs[@]}"; do
    read -r name x y w h <<<"$output"
    echo "output $name resolution ${w}x$h position $x $y"
  done
  echo "for_window [class=\"Quotaring\"] resize set height 100 ppt, move position 100 ppt 0 ppt, move left 480 px"
  echo "exec waybar -c $work/waybar.json >$work/waybar.log 2>&1"
  echo "exec env >$work/session.env"
} >"$work/sway.config"
WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=${#outputs[@]} WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
pids+=($!)
has_session() { grep -q '^SWAYSOCK=' "$work/session.env" 2>/dev/null; }
poll 30 has_session || { sed 's/^/sway: /' "$work/sway.log" >&2; fail "sway did not start"; }
for name in DISPLAY WAYLAND_DISPLAY SWAYSOCK; do
  export "$(grep "^$name=" "$work/session.env")"
done
poll 30 has_sni_host || fail "waybar's tray did not register as a StatusNotifierItem host"

"$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
# Its windows are XWayland's: the app chose X11 although Wayland was there too.
has_x11_window() { xdotool search --class quotaring >/dev/null 2>&1; }
poll 30 has_x11_window || fail "the app made no window under XWayland"
has_item() { [ "$(sni_item_count)" -ge 1 ]; }
poll 30 has_item || fail "the app registered no item with waybar's watcher"

# "x y width height focused" of the dock in sway's tree, when it is shown.
dock_in_tree() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
for node in walk(json.load(sys.stdin)):
    if (node.get("window_properties") or {}).get("class") == "Quotaring" and node.get("visible"):
        r = node["rect"]
        print(r["x"], r["y"], r["width"], r["height"], str(node.get("focused")).lower())
        break'
}
has_dock_in_tree() { [ -n "$(dock_in_tree)" ]; }
dock_gone_from_tree() { ! has_dock_in_tree; }
has_dock_in_tree && fail "the dock is shown before anyone asked for it"

# Every opening is a window of its own, so the rule places each one alike, on
# the output that has the focus.
for opening in HEADLESS-2 HEADLESS-1 HEADLESS-2 HEADLESS-1; do
  read -r _ ox oy ow oh < <(printf '%s\n' "${outputs[@]}" | grep "^$opening ")
  top=$oy
  [ "$opening" = "$bar_output" ] && top=$((oy + bar_height))
  swaymsg "focus output $opening" >/dev/null
  "$app" >"$work/second.log" 2>&1 || fail "the second quotaring failed: $(cat "$work/second.log")"
  poll 20 has_dock_in_tree || fail "on $opening: a second quotaring did not open the dock"
  kill -0 "$app_pid" 2>/dev/null || fail "the running app ended"

  # Once sway has applied the rule and the app has fitted the height to it.
  dock="" before="" steady=0
  settled() {
    dock=$(dock_in_tree)
    if [ "$dock" = "$before" ]; then steady=$((steady + 1)); else steady=0 before=$dock; fi
    [ "$steady" -ge 5 ]
  }
  poll 10 settled || fail "on $opening: the dock kept moving: $dock"
  read -r x y w h focused <<<"$dock"
  [ "$x" -eq $((ox + ow - 480)) ] && [ "$y" -eq "$top" ] && [ "$w" -eq 480 ] ||
    fail "on $opening: the dock is at $x,$y, ${w} wide, not at the output's right edge ($((ox + ow - 480)),$top)"
  [ $((y + h)) -eq $((oy + oh)) ] || fail "on $opening: the dock at y $y is $h high, not down to the output's bottom"
  [ "$focused" = true ] || fail "on $opening: the dock does not have the focus"

  xdotool key Escape
  poll 10 dock_gone_from_tree || fail "on $opening: Escape did not close the dock"
done
echo "PASS"
