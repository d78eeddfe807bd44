#!/usr/bin/env python3
"""Serves the web build of Dusk Patrol from a folder, as a web host would.

Files go out gzip-compressed when the browser accepts it (the game's .wasm, .js and .data
shrink a good deal), with the WebAssembly and manifest types browsers insist on. Compressed
copies are made once per file version and kept in memory.

Usage: web_server.py FOLDER [--host ADDR] [--port N]   (port 0 picks a free one)
Prints "serving http://ADDR:PORT/" once it listens.
"""
import argparse
import gzip
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".html": "text/html; charset=utf-8",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
}
COMPRESS = {".wasm", ".js", ".data", ".html", ".webmanifest", ".json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    cache = {}

    def do_GET(self):
        path = self.translate_path(self.path.split("?", 1)[0])
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        if not os.path.isfile(path) or ext not in TYPES:
            return super().do_GET()
        # A file's version is its change time and size: a browser that holds this version
        # (the service worker's install checks) gets a 304 and downloads nothing again.
        stat = os.stat(path)
        etag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}"'
        if etag in self.headers.get("If-None-Match", ""):
            self.send_response(304)
            self.send_header("Content-Length", "0")
            self.send_header("ETag", etag)
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return
        with open(path, "rb") as f:
            body = f.read()
        gzipped = ext in COMPRESS and "gzip" in self.headers.get("Accept-Encoding", "")
        if gzipped:
            key = (path, os.path.getmtime(path), len(body))
            if key not in self.cache:
                self.cache[key] = gzip.compress(body, 9)
            body = self.cache[key]
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", etag)
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, fmt, *args):
        sys.stderr.write("web_server: " + (fmt % args) + "\n")


def main():
    parser = argparse.ArgumentParser(description="Serve the web build of Dusk Patrol.")
    parser.add_argument("folder")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit(f"web_server: no index.html in {args.folder} (build it with tools/web_build.sh)")

    def handler(*a, **kw):
        return Handler(*a, directory=args.folder, **kw)

    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    host, port = server.server_address[:2]
    print(f"serving http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
