#!/usr/bin/env python3
"""Serves the page's folder on 127.0.0.1 with the types its modules and its
WebAssembly need, until Ctrl+C.

serve_site.py FOLDER PORT [--next-free]   serves FOLDER; with --next-free a busy
                                          PORT gives the next free one of 20
serve_site.py --check PORT [--next-free]  prints the port that would be served

A busy port is said in one line, with status 2.
"""
import errno
import functools
import http.server
import socket
import sys

TRIES = 20
TYPES = {
    ".html": "text/html",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".wasm": "application/wasm",
    ".json": "application/json",
    ".png": "image/png",
    ".md": "text/markdown",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def log_message(self, format, *args):
        pass  # a line a request would bury what the script says


def busy(port):
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)  # as the server binds
        try:
            s.bind(("127.0.0.1", port))
        except OSError:
            return True
    return False


def choose_port(port, next_free):
    if not busy(port):
        return port
    if next_free:
        for other in range(port + 1, min(port + TRIES, 65536)):
            if not busy(other):
                return other
        fail(f"ports {port} to {port + TRIES - 1} are all in use: try ./run --web --port N")
    fail(f"port {port} is in use (another server?): stop it, or try ./run --web --port {port + 1}")


def fail(line):
    print(f"./run --web: {line}", file=sys.stderr)
    sys.exit(2)


def serve(folder, port):
    handler = functools.partial(Handler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as err:
        if err.errno == errno.EADDRINUSE:
            fail(f"port {port} is in use (another server?): stop it, or try ./run --web --port {port + 1}")
        fail(f"cannot serve on port {port}: {err.strerror}")
    print(f"Serving {folder} at http://127.0.0.1:{port}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()


def main(args):
    next_free = "--next-free" in args
    args = [a for a in args if a != "--next-free"]
    if len(args) != 2 or not args[1].isdigit() or not 1 <= int(args[1]) <= 65535:
        print(__doc__, file=sys.stderr)
        return 2
    port = choose_port(int(args[1]), next_free)
    if args[0] == "--check":
        print(port)
        return 0
    if port != int(args[1]):
        print(f"Port {args[1]} is in use: serving on {port} instead", flush=True)
    serve(args[0], port)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
