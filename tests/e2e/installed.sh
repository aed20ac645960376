#!/usr/bin/env bash
# Packs the build with `cpack -G DEB` and puts the package through Debian's
# checks (lintian: no error, no warning; appstreamcli on its metainfo), then
# unpacks it into a scratch root and checks what it carries: its dependencies,
# the desktop entry and its icon, a manual page for every program, the guide
# with its pictures. The installed programs then run from a folder of their
# own, as from a home folder: they find the installed textures, read a world
# file from wherever its path points, and name every folder they looked in
# when no folder holds the textures.
# Usage: installed.sh PROGRAM BUILD_DIR (under a virtual X server)
source "$(dirname "$0")/common.sh"
build_dir=$texture_dir

echo "Packing ..."
# A deadline of its own, so a hang shows cpack's output so far.
(cd "$work" && exec timeout 240 cpack -G DEB -B "$work/pack" \
  --config "$build_dir/CPackConfig.cmake") >"$logs/stdout" 2>&1 || fail "cpack failed (status $?)"
debs=("$work"/pack/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
deb=${debs[0]}
echo "$(basename "$deb"): depends on $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Depends | grep -Eq '(^|, )liballegro4\.4( |,|$)' ||
  fail "the package does not depend on the library's runtime package liballegro4.4"

echo "lintian $(basename "$deb") ..."
timeout 240 lintian --fail-on error,warning "$deb" >"$logs/lintian" 2>&1 || {
  cat "$logs/lintian" >&2
  fail "lintian reports errors or warnings"
}

root=$work/root
dpkg -x "$deb" "$root"
games=$root/usr/games
data=$root/usr/share/portalwalk
doc=$root/usr/share/doc/portalwalk

metainfo=$(find "$root/usr/share/metainfo" -name '*.metainfo.xml')
[ -n "$metainfo" ] || fail "no metainfo in the package"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli finds faults in the metainfo"
app_id=$(basename "$metainfo" .metainfo.xml)
entry=$root/usr/share/applications/$app_id.desktop
[ -f "$entry" ] || fail "no desktop entry named as the metainfo's id, $app_id.desktop"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
  [ "$(identify -format '%w x %h' "$png" 2>/dev/null)" = "$size x $size" ] ||
    fail "no $size x $size icon $icon.png"
done

for game in "$games"/*; do
  name=$(basename "$game")
  manual=$root/usr/share/man/man6/$name.6.gz
  [ -f "$manual" ] || fail "no manual page for $name"
  warnings=$(MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual page of $name has faults: $warnings"
done
"$games/make-world" --help >"$logs/stdout" || fail "make-world --help: status $?"
grep -q '^usage: make-world' "$logs/stdout" || fail "make-world --help prints no usage"
for picture in $(grep -o '](\([^)/]*\.png\))' "$doc/how-it-works.md" | tr -d '()]'); do
  [ -f "$doc/$picture" ] || fail "the guide shows $picture, which is not beside it"
done
# Every link of the installed guide leads to a file installed beside it.
for link in $(grep -o '](\([^)]*\))' "$doc/how-it-works.md" | sed 's/^](//; s/)$//'); do
  case $link in https://* | http://* | '#'*) continue ;; esac
  [ -f "$doc/${link%%#*}" ] || fail "the guide links to $link, which is not installed beside it"
done
for file in demo.world two-openings.world tour.txt; do
  [ -f "$data/$file" ] || fail "$file is not in the data folder"
done

# The desktop entry's command, started in a home folder of its own with a
# world file of the user's.
home=$work/home
mkdir "$home"
cp "$data/two-openings.world" "$home/my.world"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
program=$root/${exec_line%% *}
[ -x "$program" ] || fail "the desktop entry's command $exec_line is not in the package"
[ "${exec_line#* }" = %f ] || fail "the desktop entry passes no file it is given: Exec=$exec_line"
echo "Starting $exec_line with %f as my.world, in a home folder ..."
(cd "$home" && exec "$program" my.world >"$logs/stdout" 2>"$logs/stderr") &
pid=$!
texture_dir=$data  # the colours to look for
wait_for_view >/dev/null
hold_key Escape 0.15
wait_for_exit 5
[ "$status" -eq 0 ] || fail "Esc ended the installed program with status $status, expected 0"

# From a menu the working folder may take no file (it is often /): F12 then
# saves in the pictures folder the desktop's user-dirs.dirs names. A folder
# removed under the program stands for it, as root may write in /.
mkdir -p "$home/.config" "$home/Bilder" "$work/gone"
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$home/.config/user-dirs.dirs"
echo "Starting $exec_line with no file, where none can be made, then F12 ..."
(cd "$work/gone" && rmdir "$work/gone" && HOME=$home XDG_CONFIG_HOME= XDG_PICTURES_DIR= \
  exec "$program" >"$logs/stdout" 2>"$logs/stderr") &
pid=$!
wait_for_view >/dev/null
save_picture "$home/Bilder/portalwalk-001.pcx"
hold_key Escape 0.15
wait_for_exit 5
[ "$status" -eq 0 ] || fail "Esc ended the program with status $status, expected 0"

# The replay tool from the same folder: which textures and worlds it finds.
# name | program | world argument | status | output starting the first line
# (stdout when the status is 0, else stderr); TEXTURES is the folder tried.
printf 'frame\n' >"$work/frame.txt"
first_frame="frame 1 x=0 y=0 angle=0 sector=0 sc=1"
replay_cases=(
  "installed, built-in world|$games/portalwalk-replay|-|0|$first_frame"
  "installed, its demo.world|$games/portalwalk-replay|$data/demo.world|0|$first_frame"
  "installed, a world by a relative path|$games/portalwalk-replay|my.world|0|frame 1 "
  "from a build, beside its textures|$build_dir/portalwalk-replay|-|0|$first_frame"
  "a damaged texture in the working folder comes first|$games/portalwalk-replay|-|1|portalwalk-replay: cannot load \"weirdo.pcx\": empty file (looked in $home)"
  "no folder holds a texture|$games/portalwalk-replay|-|1|portalwalk-replay: cannot load \"weirdo.pcx\": file not found (looked in $home, $games and $data)"
)
for entry in "${replay_cases[@]}"; do
  IFS='|' read -r name replay world want expected <<<"$entry"
  case $name in
  a\ damaged*) : >"$home/weirdo.pcx" ;;
  no\ folder*) rm "$home/weirdo.pcx" "$data"/*.pcx ;;
  esac
  args=()
  [ "$world" = - ] || args=(--world "$world")
  status=0
  (cd "$home" && exec timeout 30 "$replay" "${args[@]}" "$work/frame.txt" >"$logs/stdout" \
    2>"$logs/stderr") || status=$?
  out=$logs/stdout
  [ "$want" -eq 0 ] || out=$logs/stderr
  [ "$status" -eq "$want" ] || fail "$name: exit status $status, expected $want"
  [[ $(head -n 1 "$out") == "$expected"* ]] ||
    fail "$name: expected a line starting \"$expected\", got \"$(head -n 1 "$out")\""
  echo "$name: as expected"
done
echo "The package passes Debian's checks, and its programs run from any folder."
