#!/usr/bin/env bash
# Compiles every file of the core and of the program (app/) with headers
# that stop the compiler put first on the include path in place of the
# library's and X's: both must build for a platform that has neither.
# Usage: core_alone.sh CXX SOURCE_DIR
set -euo pipefail
cxx=$1 src=$2
stops=$(mktemp -d)
trap 'rm -rf "$stops"' EXIT
# One stop for every header the library and X install, under the same name.
while read -r header; do
  name=${header#/usr/include/}
  mkdir -p "$stops/$(dirname "$name")"
  echo "#error \"the core includes $name\"" >"$stops/$name"
done < <(find /usr/include/allegro* /usr/include/xalleg.h /usr/include/X11 -name '*.h' 2>/dev/null)
[ -f "$stops/allegro.h" ] && [ -f "$stops/X11/Xlib.h" ] || { echo "no library headers found" >&2; exit 1; }
failed=0
# Headers through an include of their own, as a file of the core takes them.
for file in "$src"/{tables,world,render,motion,inspect,files,app}/*.{cpp,h} "$src"/platform/platform.h; do
  [ -e "$file" ] || continue
  if ! echo "#include \"$file\"" |
    "$cxx" -std=c++17 -Wall -Wextra -fsyntax-only -DPORTALWALK_VERSION=\"0\" -I"$stops" -I"$src" \
      -x c++ -; then
    echo "core_alone: ${file#"$src"/} needs a header of the library or of X" >&2
    failed=1
  fi
done
exit $failed
