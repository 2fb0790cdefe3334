#!/usr/bin/env bash
# Checks the Debian package as a user meets it: builds it from a built build
# folder, installs it into a clean Debian 12 root (debootstrap
# --variant=minbase, from the Debian archive that apt already uses) with
# apt-get install --no-install-recommends, and there, as an ordinary user:
#   - zelk-convert --help, and a conversion of a small Shift-JIS Favorites
#     tree whose pages must be byte for byte those of the build's zelk-convert;
#   - zelk without a display: one line, exit 1;
#   - zelk under Xvfb, ended with Alt+X, as root and as the user, with a
#     zelk.ini that an older run left in /usr/bin: the settings are written
#     to ~/.config/zelk/, never into /usr/bin;
#   - man zelk-convert under the C locale without a warning;
# then apt-get purge must leave none of the package's files.
# The minbase root and the downloaded packages are kept in $ZELK_CHECK_CACHE
# (default /var/cache/zelk-check), so a second run downloads nothing new.
# Needs root, debootstrap, Xvfb and xdotool (scripts/setup.sh installs them).
#   packaging/check-clean-root.sh [BUILD_DIR]
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-${ZELK_BUILD_DIR:-$source_dir/build}}" && pwd)"
cache="${ZELK_CHECK_CACHE:-/var/cache/zelk-check}"
started=$SECONDS
step() { printf '[%4ds] %s\n' $((SECONDS - started)) "$*"; }
die() { echo "check-clean-root: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || die "must run as root (it makes and enters a root file system)"
for tool in debootstrap Xvfb xdotool cpack; do
  command -v "$tool" >/dev/null || die "$tool is missing: run scripts/setup.sh"
done
mkdir -p "$cache/archives"
exec 9>"$cache/lock"
flock 9 # one check at a time per cache

root="$cache/root"
work="$(mktemp -d -p "$cache")"
xvfb=""
cleanup() {
  local status=$?
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  # Unmount what this script mounted inside the root, innermost first; a root
  # that still has a mount is never removed. A failed run's root stays for a
  # look inside; the next run replaces it.
  local mounted=0
  for point in "$root/var/cache/apt/archives" "$root/dev" "$root/proc"; do
    if mountpoint -q "$point" 2>/dev/null; then umount "$point" || mounted=1; fi
  done
  if [ "$status" -eq 0 ] && [ "$mounted" -eq 0 ]; then
    rm -rf "$root"
    step "clean root removed"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The Debian 12 archive of apt's own sources: every bookworm suite's main.
mapfile -t sources < <(apt-cache policy | awk '$3 ~ /^bookworm(-[a-z]+)?\/main$/ && $2 ~ /^https?:/ {
  split($3, s, "/"); print "deb " $2 " " s[1] " main" }' | sort -u)
mirror="$(printf '%s\n' "${sources[@]}" | awk '$3 == "bookworm" { print $2; exit }')"
[ -n "$mirror" ] || die "apt's sources hold no Debian 12 (bookworm) archive"

# 1. The package, from the build as it stands.
step "package from $build"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; die "cpack failed"; }
deb="$(ls "$work"/package/zelk_*.deb)"

# 2. The clean root: made once per machine, unpacked afresh for every run.
base="$cache/bookworm-minbase.tar"
if [ ! -s "$base" ]; then
  step "debootstrap --variant=minbase bookworm from $mirror (made once, kept in $cache)"
  rm -rf "$work/base"
  debootstrap --variant=minbase --cache-dir="$cache/archives" bookworm "$work/base" "$mirror" \
    >"$work/debootstrap.log" 2>&1 || { tail -20 "$work/debootstrap.log"; die "debootstrap failed"; }
  printf '%s\n' "${sources[@]}" >"$work/base/etc/apt/sources.list"
  tar -C "$work/base" -cf "$base.new" . && mv "$base.new" "$base"
fi
step "unpack the clean root"
for point in "$root/var/cache/apt/archives" "$root/dev" "$root/proc"; do
  ! mountpoint -q "$point" 2>/dev/null || die "$point is still mounted"
done
rm -rf "$root" && mkdir -p "$root"
tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mkdir -p "$cache/archives/partial"
mount --bind "$cache/archives" "$root/var/cache/apt/archives"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  DEBIAN_FRONTEND=noninteractive "$@"; }
in_root useradd --create-home --shell /bin/sh zelkuser
as_user() { chroot --userspec=zelkuser:zelkuser "$root" /usr/bin/env -i PATH=/usr/bin:/bin \
  HOME=/home/zelkuser USER=zelkuser "$@"; }

# 3. The package, with what it depends on and nothing it only recommends.
step "apt-get install --no-install-recommends ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq || die "apt-get update failed in the clean root"
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" \
  >"$work/install.log" 2>&1 || { tail -30 "$work/install.log"; die "the package does not install"; }
in_root dpkg-query -L zelk >"$work/files"
grep -q "^/usr/bin/zelk-convert$" "$work/files" || die "zelk-convert is not installed"

# 4. zelk-convert as the user.
step "zelk-convert --help"
as_user zelk-convert --help >"$work/help" 2>&1 || { cat "$work/help"; die "zelk-convert --help failed"; }
grep -q -- "--favorites" "$work/help" || die "zelk-convert --help names no --favorites"

step "zelk-convert on a Shift-JIS Favorites tree"
make_tree() { # folder: Favorites with Shift-JIS names and contents
  local f="$1/Favorites"
  mkdir -p "$f/news" "$f/$(printf '\x83\x8a\x83\x93\x83\x4e')"
  printf '[InternetShortcut]\r\nURL=https://www.debian.org/\r\n' >"$f/Debian.url"
  printf '[InternetShortcut]\r\nURL=https://www.nhk.or.jp/\r\n' >"$f/news/$(printf 'NHK\x83\x6a\x83\x85\x81\x5b\x83\x58').url"
  printf '[InternetShortcut]\r\nURL=https://example.jp/\x83\x65\x83\x58\x83\x67?a=1&b=2\r\n' \
    >"$f/$(printf '\x83\x8a\x83\x93\x83\x4e')/$(printf '\x83\x65\x83\x58\x83\x67').url"
  mkdir -p "$1/out"
}
convert_args=(--favorites Favorites --out out --layout 1 --quiet)
make_tree "$work/host"
(cd "$work/host" && env -i PATH=/usr/bin:/bin HOME="$work/host" "$build/cli/zelk-convert" "${convert_args[@]}") \
  || die "the build's zelk-convert failed on the tree"
make_tree "$root/home/zelkuser"
in_root chown -R zelkuser:zelkuser /home/zelkuser
as_user sh -c 'cd && exec zelk-convert "$@"' sh "${convert_args[@]}" >"$work/convert" 2>&1 \
  || { cat "$work/convert"; die "zelk-convert failed in the clean root"; }
[ "$(ls "$work/host/out" | wc -l)" -eq 3 ] || die "the build wrote no three pages: $(ls "$work/host/out")"
diff -r "$work/host/out" "$root/home/zelkuser/out" || die "the installed zelk-convert writes other pages"

# 5. zelk without a display: one line, exit 1.
step "zelk without a display"
status=0
as_user zelk >"$work/nodisplay" 2>&1 || status=$?
[ "$status" -eq 1 ] || die "zelk without a display exits with $status: $(cat "$work/nodisplay")"
[ "$(wc -l <"$work/nodisplay")" -eq 1 ] || die "zelk without a display says more than one line: $(cat "$work/nodisplay")"

# 6. zelk under Xvfb, as root and as the user, each ended with Alt+X. A
# zelk.ini that an older run left in /usr/bin gives the first values and is
# never written.
printf '[ITEMS]\r\nLINKFILE=older.html\r\n' >"$root/usr/bin/zelk.ini"
cp "$root/usr/bin/zelk.ini" "$work/older.ini"
Xvfb -displayfd 8 -nolisten tcp -screen 0 1024x768x24 8>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.2; done
display="$(cat "$work/display")"
[ -n "$display" ] || die "Xvfb did not start: $(cat "$work/xvfb.log")"
run_window() { # who config-file
  local who="$1" config="$2" pid status=0
  if [ "$who" = root ]; then
    in_root DISPLAY=":$display" zelk >"$work/zelk-$who.log" 2>&1 &
  else
    as_user DISPLAY=":$display" zelk >"$work/zelk-$who.log" 2>&1 &
  fi
  pid=$!
  local window
  window="$(DISPLAY=":$display" timeout 30 xdotool search --sync --onlyvisible --name '^ZELK' | head -1)" \
    || die "no zelk window appeared for $who: $(cat "$work/zelk-$who.log")"
  DISPLAY=":$display" xdotool windowfocus --sync "$window" key alt+x
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$pid" 2>/dev/null && { kill "$pid"; die "zelk ($who) did not end on Alt+X"; }
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || die "zelk ($who) ended with $status: $(cat "$work/zelk-$who.log")"
  [ -f "$root$config" ] || die "zelk ($who) wrote no $config"
  grep -q $'^LINKFILE=older.html\r$' "$root$config" || die "$config did not take its first values from /usr/bin/zelk.ini"
  cmp -s "$root/usr/bin/zelk.ini" "$work/older.ini" || die "zelk ($who) wrote /usr/bin/zelk.ini"
}
step "zelk under Xvfb as root, Alt+X"
run_window root /root/.config/zelk/zelk.ini
step "zelk under Xvfb as the user, Alt+X"
run_window zelkuser /home/zelkuser/.config/zelk/zelk.ini
[ -z "$(find "$root/usr" "$root/opt" "$root/etc" -newer "$work/older.ini" -name '*.ini')" ] \
  || die "a settings file was written into a system folder"
rm "$root/usr/bin/zelk.ini"

# 7. The manual page as the user reads it, under the C locale.
step "man zelk-convert"
in_root apt-get install -y -qq --no-install-recommends man-db >"$work/man-db.log" 2>&1 \
  || { tail -20 "$work/man-db.log"; die "man-db does not install"; }
as_user MANWIDTH=80 man --warnings zelk-convert >"$work/man" 2>"$work/man.err" \
  || die "man zelk-convert failed: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || die "man zelk-convert warns: $(cat "$work/man.err")"
grep -q "SYNOPSIS" "$work/man" || die "man zelk-convert shows no SYNOPSIS"

# 8. Purge: none of the package's files stay.
step "apt-get purge zelk"
in_root apt-get purge -y -qq zelk >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; die "purge failed"; }
left=()
while IFS= read -r path; do
  [ -e "$root$path" ] && [ ! -d "$root$path" ] && left+=("$path")
done <"$work/files"
left+=($(cd "$root" && find usr etc opt var/lib/dpkg/info -name '*zelk*' 2>/dev/null))
[ ${#left[@]} -eq 0 ] || die "purge left: ${left[*]}"
step "the package works on a clean Debian 12"
