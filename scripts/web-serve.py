#!/usr/bin/env python3
"""Serves the web build's page (build/web/ by default) on http://127.0.0.1:8080/ for playing and
testing on this machine: loopback only, the files as they are, nothing cached by the browser so
a new build is what the next load gets (the page's service worker keeps its own copy)."""
import functools
import http.server
import sys

folder = sys.argv[1] if len(sys.argv) > 1 else "build/web"
port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(PageHandler, directory=folder))
except OSError as error:
    sys.exit(f"web-serve: cannot serve on 127.0.0.1:{port}: {error.strerror} (make web-serve WEB_PORT=N picks another port)")
print(f"Serving {folder} on http://127.0.0.1:{port}/ (Ctrl+C stops)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
