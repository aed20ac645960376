#!/usr/bin/env bash
# Packs the build with `cpack -G DEB`, unpacks the package into a scratch
# root, checks its dependencies, desktop entry, metainfo and manual page, and
# starts the installed program the way the desktop entry does (its command,
# in its working folder) until the first frame; Esc then ends it with status 0.
# Usage: installed.sh PROGRAM BUILD_DIR (under a virtual X server)
source "$(dirname "$0")/common.sh"
build_dir=$texture_dir

echo "Packing ..."
(cd "$work" && cpack -G DEB -B "$work/pack" --config "$build_dir/CPackConfig.cmake") \
  >"$logs/stdout" 2>&1 || fail "cpack failed"
debs=("$work"/pack/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
deb=${debs[0]}
echo "$(basename "$deb"): depends on $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -f "$deb" Depends | grep -Eq '(^|, )liballegro4\.4( |,|$)' ||
  fail "the package does not depend on the library's runtime package liballegro4.4"
root=$work/root
dpkg -x "$deb" "$root"

entry=$(find "$root" -path '*/share/applications/portalwalk.desktop')
[ -n "$entry" ] || fail "no desktop entry in the package"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
metainfo=$(find "$root" -path '*/share/metainfo/portalwalk.metainfo.xml')
[ -n "$metainfo" ] || fail "no metainfo in the package"
# The id is not in reverse-DNS form (a warning); errors fail.
if appstreamcli validate --no-net "$metainfo" | grep '^E:'; then fail "the metainfo has errors"; fi
manual=$(find "$root" -path '*/man6/portalwalk.6*')
[ -n "$manual" ] || fail "no manual page portalwalk.6 in the package"
warnings=$(MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page has faults: $warnings"

# The desktop entry's command and working folder, as installed under $root.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
path_line=$(sed -n 's/^Path=//p' "$entry")
program=$root/${exec_line%% *}
texture_dir=$root$path_line  # the colours to look for come from the installed textures
[ -x "$program" ] || fail "the desktop entry's command $exec_line is not in the package"
for t in weirdo.pcx brick.pcx brickd.pcx; do
  [ -f "$texture_dir/$t" ] || fail "$t is not in the desktop entry's folder $path_line"
done

echo "Starting $exec_line in $path_line ..."
(cd "$texture_dir" && exec "$program" >"$logs/stdout" 2>"$logs/stderr") &
pid=$!
wait_for_view >/dev/null
hold_key Escape 0.15
wait_for_exit 5
[ "$status" -eq 0 ] || fail "Esc ended the installed program with status $status, expected 0"
echo "The package installs, and its desktop entry starts the program."
