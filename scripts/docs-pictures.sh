#!/bin/bash
# Makes the pictures in docs/ again from the view tests, which lay out the real
# screens over real stores and save what they show. docs/tray-*.png come from
# scripts/tray-pictures.sh instead.
# Usage: scripts/docs-pictures.sh [BUILD_FOLDER]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
# The pictures show names in Chinese and Japanese and with emoji.
families=$(fc-list : family)
for font in "Noto Sans CJK:fonts-noto-cjk" "Noto Color Emoji:fonts-noto-color-emoji"; do
    grep -q "${font%%:*}" <<< "$families" || { echo "install ${font#*:} first: its names would show as boxes" >&2; exit 1; }
done
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
export QUOTARING_SCREENSHOTS="$root/docs" QUOTARING_SCREENSHOT_DIR="$root/docs"

for test in dock_tst_accountbubbleview dock_tst_dockdrawing dock_tst_dockx11 projects_tst_projectsview \
    settings_tst_settingsview settings_tst_accounteditorview settings_tst_mixupfixwizard \
    daystart_tst_daystartviews style_tst_formblocks style_tst_accessiblecontrols app_tst_statusiconrenderer; do
    "$build/tests/$test" > /dev/null || { echo "$test failed; its pictures may be incomplete" >&2; exit 1; }
done
