#!/usr/bin/env bash
# Takes the screenshots that the AppStream metainfo and the README show: the
# main window, the detailed settings, the about box and the folder picker,
# then a first run (作成 pressed: the box that tells of the finished run, and
# the pages it made as Chromium shows them), each in Japanese
# (main-window.png, ...) and in English (main-window-en.png, ...), as a user
# meets them: the built zelk under Xvfb with the Openbox window manager, its
# windows opened with the keyboard.
# Then the modern page, light and dark (modern-page.png,
# modern-page-dark.png), through headless Chromium.
#
#   packaging/screenshots/take.sh [BUILD-DIR] [ja|en]...
#
# Needs xvfb, openbox, xdotool, x11-apps (xwd), x11-utils, imagemagick and
# chromium.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
languages=("$@")
[ ${#languages[@]} -eq 0 ] && languages=(ja en)
zelk="$build/app/zelk"
[ -x "$zelk" ] || { echo "no $zelk: build first" >&2; exit 1; }

# A short, plain folder: its path shows in the windows.
work=/tmp/zshot
rm -rf "$work"
mkdir -p "$work"
display="${ZELK_SHOT_DISPLAY:-:$((90 + RANDOM % 100))}"
cleanup() {
  [ -n "${zelk_pid:-}" ] && kill "$zelk_pid" 2>/dev/null || true
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
  cat "$work"/zelk-*.log 2>/dev/null >&2 || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
x_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm_pid=$!
sleep 1

# A Favorites folder of a few shortcuts, an output folder, and a settings
# file that names them with the side-by-side layout.
mkdir -p "$work/Favorites/Tools" "$work/Favorites/News" "$work/www"
printf '[InternetShortcut]\r\nURL=https://www.debian.org/\r\n' >"$work/Favorites/Tools/Debian.url"
printf '[InternetShortcut]\r\nURL=https://www.qt.io/\r\n' >"$work/Favorites/Tools/Qt.url"
printf '[InternetShortcut]\r\nURL=https://lwn.net/\r\n' >"$work/Favorites/News/LWN.url"
# The program runs from a folder of its own, with its settings file beside
# it and the build's data folder (translations, help pages) where an
# installation has it.
mkdir -p "$work/bin"
cp "$zelk" "$work/bin/zelk"
ln -s "$build/share" "$work/share"
zelk="$work/bin/zelk"
printf '[ITEMS]\r\nFAVORITEDIR=%s\r\nSAVEDIR=%s\r\nFORMAT=1\r\n' "$work/Favorites" "$work/www/" >"$work/bin/zelk.ini"

# The frame of the window whose title is $1, as a PNG in $2.
shoot() {
  local id frame attempt
  id="$(xdotool search --sync --onlyvisible --name "^$1\$" | head -n1)"
  # Mapped, then painted.
  sleep 2
  frame="$(xwininfo -id "$id" -children | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')"
  # The window manager's frame holds the window: its parent, below the root.
  if [ -z "$frame" ] || xwininfo -id "$frame" | grep -q 'root window'; then frame="$id"; fi
  # Under Xvfb a new window's first paint now and then never reaches the
  # screen, which then shows it black until it is exposed anew: such a shot
  # is taken again after the window has moved.
  for attempt in 1 2 3 4 5 6 7 8; do
    grab "$frame" "$2"
    unpainted "$id" "$2" || break
    xdotool windowmove "$id" $((40 + attempt * 60)) $((40 + attempt * 30))
    sleep 1
  done
  echo "$2: $(identify -format '%w x %h' "$2")"
}

# The screen as shown, cut to the window $1: every child window painted.
grab() {
  local x y w h
  x="$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')"
  y="$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')"
  w="$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')"
  h="$(xwininfo -id "$1" | sed -n 's/^ *Height: *//p')"
  xwd -silent -root | convert xwd:- -crop "${w}x${h}+${x}+${y}" +repage "$2"
}

# Whether the client area of window $1 is black in the shot $2.
unpainted() {
  local w h mean
  w="$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')"
  h="$(xwininfo -id "$1" | sed -n 's/^ *Height: *//p')"
  mean="$(convert "$2" -gravity south -crop "${w}x${h}+0+0" +repage -colorspace gray -format '%[fx:mean]' info:)"
  awk -v m="$mean" 'BEGIN { exit !(m < 0.05) }'
}

for language in "${languages[@]}"; do
  suffix=""; [ "$language" = en ] && suffix="-en"
  if [ "$language" = en ]; then
    main="ZELK \[ Convert IE Favorites to HTML Files \]"; details="Detailed Settings"
    about="About ZELK"; picker="Browse for Folder"; help_key=h; about_key=a
    confirm="Confirm"; finished="Conversion Complete"
  else
    main="ZELK.EXE \[ IEのお気に入りをHTMLﾌｧｲﾙに変換する \]"; details="詳細設定"
    about="ﾊﾞｰｼﾞｮﾝ情報"; picker="フォルダの参照"; help_key=h; about_key=a
    confirm="確認"; finished="変換完了"
  fi
  (cd "$work" && HOME="$work" XDG_CONFIG_HOME="$work/config" ZELK_LANG="$language" LANGUAGE= \
    QT_QPA_PLATFORM=xcb exec "$zelk" >"$work/zelk-$language.log" 2>&1) &
  zelk_pid=$!
  shoot "$main" "$here/main-window$suffix.png"
  xdotool key alt+d
  shoot "$details" "$here/detailed-settings$suffix.png"
  xdotool key Return
  sleep 0.5
  xdotool key "alt+$help_key"
  sleep 0.5
  xdotool key "$about_key"
  shoot "$about" "$here/about-box$suffix.png"
  xdotool key Return
  sleep 0.5
  xdotool key alt+o
  shoot "$picker" "$here/folder-picker$suffix.png"
  xdotool key Escape
  sleep 0.5
  xdotool search --sync --onlyvisible --name "^$main\$" windowactivate --sync >/dev/null 2>&1 || true
  # The first run: 作成, its question answered Yes, the box that tells of
  # the end (answered No: the pages are shown by Chromium here, not by the
  # desktop's browser).
  rm -f "$work"/www/*.html
  xdotool key alt+c
  xdotool search --sync --onlyvisible --name "^$confirm\$" >/dev/null
  sleep 1
  xdotool key Return
  shoot "$finished" "$here/finished-run$suffix.png"
  xdotool key Escape
  sleep 0.5
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --lang="$language" \
    --user-data-dir="$work/chromium" --window-size=900,520 \
    --screenshot="$here/pages-in-browser$suffix.png" "file://$work/www/frame.html" >/dev/null 2>&1
  echo "$here/pages-in-browser$suffix.png: $(identify -format '%w x %h' "$here/pages-in-browser$suffix.png")"
  xdotool search --sync --onlyvisible --name "^$main\$" windowactivate --sync >/dev/null 2>&1 || true
  xdotool key alt+x
  for _ in $(seq 50); do kill -0 "$zelk_pid" 2>/dev/null || break; sleep 0.1; done
  kill "$zelk_pid" 2>/dev/null || true
  wait "$zelk_pid" 2>/dev/null || true
  zelk_pid=""
done

# The modern page (zelk-convert --layout modern) of the test fixtures'
# Firefox bookmarks, light and dark, as headless Chromium shows it.
chromium="$(command -v chromium || command -v chromium-browser || true)"
if [ -n "$chromium" ]; then
  mkdir -p "$work/modern"
  : > "$work/modern/zelk.ini"
  ZELK_LANG=en "$build/cli/zelk-convert" --settings "$work/modern/zelk.ini" --quiet \
    --bookmarks "$root/tests/bookmarks/data/firefox/places.sqlite" --out "$work/modern" \
    --layout modern --title Firefox
  for scheme in light dark; do
    flags=(--headless --no-sandbox --disable-gpu --disable-dev-shm-usage --no-first-run
           --user-data-dir="$work/modern/chromium" --window-size=800,900 --hide-scrollbars)
    [ "$scheme" = dark ] && flags+=(--blink-settings=preferredColorScheme=0)
    suffix=""; [ "$scheme" = dark ] && suffix="-dark"
    "$chromium" "${flags[@]}" --screenshot="$here/modern-page$suffix.png" "file://$work/modern/link.html" >/dev/null 2>&1
  done
fi
