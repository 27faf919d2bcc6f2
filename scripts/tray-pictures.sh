#!/usr/bin/env bash
# The tray pictures of the README and docs/: the real app in two real tray
# hosts (trayer, an XEmbed tray, and an Xfce panel's status tray, a
# StatusNotifierItem host), grabbed from the X server with one and with three
# accounts in each menu style, on a light and a dark panel, magnified four
# times without smoothing so every pixel can be checked. The application keeps
# GTK's light theme on both, as under GNOME's dark top bar.
#
# Usage: scripts/tray-pictures.sh [BUILD_FOLDER]   (writes docs/tray-STYLE-PANEL.png)
# Needs imagemagick and qt6-gtk-platformtheme.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

if [ "${2:-}" != "session" ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  for host in trayer xfce; do
    for look in light dark; do
      bash "$0" "$build" session "$host" "$look" "$out"
    done
  done
  for style in ringsAndPercent rings compact text; do
    for look in light dark; do
      rows=()
      for host in trayer xfce; do
        for count in 1 3; do
          label="$host, $count account$([ "$count" -eq 1 ] || echo s)"
          convert -background white -fill black -font DejaVu-Sans -pointsize 14 label:"$label" "$out/label.png"
          convert "$out/$host-$look-$style-$count.png" -filter point -resize 400% "$out/big.png"
          convert "$out/label.png" "$out/big.png" -background white -append "$out/row-$host-$count.png"
          rows+=("$out/row-$host-$count.png")
        done
      done
      convert "${rows[@]}" -background white -splice 0x8 -append -strip -define png:exclude-chunks=date,time \
        "$root/docs/tray-$style-$look.png"
    done
  done
  exit 0
fi

host=$3
look=$4
out=$5
source "$root/tests/e2e/session.bash"
export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita
if [ "$look" = dark ]; then
  trayer_options="--tint 0x242426 --transparent true --alpha 0"
  panel_rgba="0.141 0.141 0.149 1"
else
  trayer_options="--tint 0xececee --transparent true --alpha 0"
  panel_rgba="0.925 0.925 0.933 1"
fi
if [ "$host" = trayer ]; then start_session; else start_sni_session; fi
"$build/tests/fake_usage_server" >"$work/url" &
pids+=($!)
poll 20 has_url || fail "the fake usage service did not start"
export QUOTARING_API_BASE_URL="$(head -n1 "$work/url")"

icon_count() { if [ "$host" = trayer ]; then tray_icon_count; else sni_item_count; fi; }
grab() {
  if [ "$host" = trayer ]; then
    import -window "$(xdotool search --onlyvisible --class trayer | head -n1)" "$1"
  else
    import -window root -crop 90x26+0+0 +repage "$1"
  fi
}

for count in 1 3; do
  for style in ringsAndPercent rings compact text; do
    rm -rf "$home"
    mkdir -p "$home/.claude" "$XDG_CONFIG_HOME/Quotaring"
    echo "{\"menuStyle\": \"$style\"}" >"$XDG_CONFIG_HOME/Quotaring/Quotaring.conf"
    echo '{"claudeAiOauth":{"accessToken":"usage-42","expiresAt":4102444800000}}' >"$home/.claude/.credentials.json"
    if [ "$count" -eq 3 ]; then
      mkdir -p "$home/.claude-work" "$home/.claude-oss"
      echo '{"claudeAiOauth":{"accessToken":"usage-67","expiresAt":4102444800000}}' >"$home/.claude-work/.credentials.json"
      echo '{"claudeAiOauth":{"accessToken":"usage-91","expiresAt":4102444800000}}' >"$home/.claude-oss/.credentials.json"
    fi
    "$build/src/quotaring" >"$work/app.log" 2>&1 &
    app_pid=$!
    summary="$XDG_DATA_HOME/Quotaring/accounts.json"
    fetched() {
      local found
      found=$(grep -c '"session": [0-9]' "$summary" 2>/dev/null) || true
      [ "${found:-0}" -eq "$count" ] && [ "$(icon_count)" -eq "$count" ]
    }
    poll 30 fetched || fail "$host: $(icon_count) icons for $count accounts"
    # The host repaints on its own schedule.
    sleep 1
    grab "$out/$host-$look-$style-$count.png"
    kill "$app_pid"
    wait "$app_pid" || true
  done
done
