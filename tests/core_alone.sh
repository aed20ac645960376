#!/usr/bin/env bash
# Compiles every file of the core and of the program (app/) with headers
# that stop the compiler put first on the include path in place of the
# library's and X's: both must build for a platform that has neither. Then
# checks that every include of the program's own files points down: a folder
# uses only folders beneath it (the list below, lowest first), never one
# above.
# Usage: core_alone.sh CXX SOURCE_DIR [--layers-only]
set -euo pipefail
cxx=$1 src=$2 only=${3:-}

# The layers, lowest first. platform/ alone is the interface the program runs
# on; its folders (platform/allegro/, platform/web/) implement it, above the
# program; process/ (the process helpers) serves the platforms and the tools.
# tools/ and tests/ sit over everything and are not checked.
layers=(frame tables files world render motion inspect platform app process 'platform/*')
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

# The layer of a file or an included path: its folder, or platform/* for
# anything in a folder of platform/; "" for one outside the layers.
layer_of() {
  local path=$1
  case $path in
  platform/*/*) echo 'platform/*' ;;
  */*) [ -n "${rank[${path%%/*}]:-}" ] && echo "${path%%/*}" || echo "" ;;
  *) echo "" ;;
  esac
}

failed=0
while read -r file; do
  own=$(layer_of "$file")
  while IFS=: read -r line included; do
    to=$(layer_of "$included")
    if [ -z "$to" ] || [ "${rank[$to]}" -gt "${rank[$own]}" ]; then
      echo "core_alone: $file:$line includes $included, above its layer ($own)" >&2
      failed=1
    fi
  done < <(grep -no '^#include "[^"]*"' "$src/$file" | sed 's/#include "\(.*\)"/\1/')
done < <(cd "$src" && find frame tables files world render motion inspect platform app process \
  -name '*.cpp' -o -name '*.h' | sort)

[ "$only" = --layers-only ] && exit $failed

stops=$(mktemp -d)
trap 'rm -rf "$stops"' EXIT
# One stop for every header the library and X install, under the same name.
while read -r header; do
  name=${header#/usr/include/}
  mkdir -p "$stops/$(dirname "$name")"
  echo "#error \"the core includes $name\"" >"$stops/$name"
done < <(find /usr/include/allegro* /usr/include/xalleg.h /usr/include/X11 -name '*.h' 2>/dev/null)
[ -f "$stops/allegro.h" ] && [ -f "$stops/X11/Xlib.h" ] || { echo "no library headers found" >&2; exit 1; }
# Headers through an include of their own, as a file of the core takes them.
for file in "$src"/{frame,tables,world,render,motion,inspect,files,app,process}/*.{cpp,h} "$src"/platform/*.h; do
  [ -e "$file" ] || continue
  if ! echo "#include \"$file\"" |
    "$cxx" -std=c++17 -Wall -Wextra -fsyntax-only -DPORTALWALK_VERSION=\"0\" -I"$stops" -I"$src" \
      -x c++ -; then
    echo "core_alone: ${file#"$src"/} needs a header of the library or of X" >&2
    failed=1
  fi
done
exit $failed
