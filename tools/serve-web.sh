#!/usr/bin/env bash
# ./run --web [--port N] [--build-only]: builds the page into build-web/ and
# serves it on 127.0.0.1 (port 8000 unless --port N) until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
  echo "usage: ./run --web [--port N] [--build-only]" >&2
  exit 2
}
port=8000 serve=1
while [ $# -gt 0 ]; do
  case $1 in
  --port)
    [ $# -ge 2 ] && [[ $2 =~ ^[0-9]{1,5}$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] || usage
    port=$2
    shift 2
    ;;
  --build-only)
    serve=0
    shift
    ;;
  *) usage ;;
  esac
done
echo "Building the page into build-web/ ..."
tools/build-web.sh
[ "$serve" -eq 1 ] || exit 0
tools/need-packages.sh python3
echo "Serving build-web/ at http://127.0.0.1:$port/ (Ctrl+C stops)"
cd build-web
exec python3 -m http.server "$port" --bind 127.0.0.1
