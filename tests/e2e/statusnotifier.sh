#!/usr/bin/env bash
# The running app under a StatusNotifierItem host (an Xfce panel's status tray
# on a private session bus): it registers one item per account, the panel
# shows them, each titled with its account, and a click on one shows the dock.
#
# Usage: statusnotifier.sh QUOTARING_BINARY FAKE_USAGE_SERVER
set -euo pipefail

app=$1
fake_service=$2
source "$(dirname "$0")/session.bash"

start_sni_session
start_usage_service "$fake_service"
"$app" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)
wait_for_usage

two_items() { [ "$(sni_item_count)" -eq 2 ]; }
poll 20 two_items || fail "$(sni_item_count) items registered with the host for two accounts"
# Each item's title names its account, so that the host and a screen reader tell them apart.
titled() { [ "$(sni_item_titles)" = "$two_account_titles" ]; }
poll 10 titled || fail "the items' titles are: $(sni_item_titles | paste -sd '|')"

# The panel draws the items itself, in its top left corner; the second sits
# one square slot to the right of the first.
panel_window() { xdotool search --class xfce4-panel 2>/dev/null | while read -r id; do
  xwininfo -id "$id" | awk -v id="$id" '/Map State: IsViewable/ { v = 1 } /Width:/ { w = $2 } END { if (v && w > 20) print id }'
done | head -n1; }
panel_shown() { [ -n "$(panel_window)" ]; }
poll 10 panel_shown || fail "the panel is not shown"
# A busy machine may lose the click before the panel has placed the item: click again.
open_dock() { xdotool mousemove 40 13 click 1; poll 3 has_dock; }
poll 20 open_dock || fail "a click on the second item showed no dock"
echo "PASS"
