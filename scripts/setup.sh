#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quotaring need.
# Only missing packages are installed; as root directly, otherwise through sudo.
set -euo pipefail

packages=(
  g++ cmake ninja-build make pkg-config git zsh fish ccache
  qt6-base-dev qt6-declarative-dev qt6-declarative-private-dev qcoro-qt6-dev libgl-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtquick-shapes
  qml6-module-qtqml-workerscript qml6-module-qttest
  libsqlite3-dev libcurl4-openssl-dev libxcb1-dev libxcb-keysyms1-dev libxcb-xinput-dev libxcb-shape0-dev libxcb-xfixes0-dev libxcb-randr0-dev
  fonts-materialdesignicons-webfont
  xvfb xserver-xorg-video-dummy trayer xdotool x11-utils dbus-daemon xcompmgr sqlite3 xfce4-panel libglib2.0-bin
  openbox tint2 i3-wm fluxbox x11-xserver-utils sway waybar xwayland qt6-wayland
  nodejs python3 python3-h2 openssl ca-certificates
  chromium libkrb5-dev
  at-spi2-core python3-pyatspi orca
)
# npm installs the real editor of the switcher's end-to-end test; a Node.js
# that brings its own npm needs no Debian one.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
