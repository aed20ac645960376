#!/usr/bin/env bash
# ./run --web [--port N] [--build-only]: builds the page into build-web/ and
# serves it on 127.0.0.1 until Ctrl+C: on port N, or on 8000 (the next free
# port when 8000 is taken). A busy port N is said in one line, status 2,
# before anything is built.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
  echo "usage: ./run --web [--port N] [--build-only]" >&2
  exit 2
}
port=8000 serve=1 next_free=--next-free
while [ $# -gt 0 ]; do
  case $1 in
  --port)
    [ $# -ge 2 ] && [[ $2 =~ ^[0-9]{1,5}$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] || usage
    port=$2 next_free=""
    shift 2
    ;;
  --build-only)
    serve=0
    shift
    ;;
  *) usage ;;
  esac
done
if [ "$serve" -eq 1 ]; then
  tools/need-packages.sh python3
  tools/serve_site.py --check "$port" $next_free >/dev/null || exit 2
fi
echo "Building the page into build-web/ ..."
tools/build-web.sh
[ "$serve" -eq 1 ] || exit 0
exec tools/serve_site.py build-web "$port" $next_free
