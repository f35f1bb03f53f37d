#!/usr/bin/python3
"""HTTP/1.0 test server for the web update tests. Listens on 127.0.0.1 only.

Once it listens (on the port given, or a free one with --port 0) it writes the port number to
--port-file. It ends when --stop-file appears, when the process --watch-pid has gone, or on SIGTERM, and
removes its port file on the way out. Routes:

  /files/<name>              the file <name> of --root, 200; for "<a>,<b>,..." file a to the first
                             request, b to the second, and so on round and round
  /slow/<seconds>/<name>     the same after a pause
  /short/<name>              a Content-Length 100 bytes longer than the file, then the connection closes
  /status/<code>?reason=...&size=<bytes>
                             that status with that reason phrase (the standard one when none is given)
                             and a short page, or a body of that many bytes
  /not-http/<kind>           an answer without a status line: "binary" bytes, or a "text" line
  /redirect?to=<address>     302 to the address; "to=self" redirects to the same address again
  /hang                      reads the request and never answers
  /reset                     reads the request and resets the connection
  /endless?pause=<seconds>   200 and a body without end, one chunk per pause
  /html                      an HTML page
  /echo-auth                 a statistics file whose UpdateMsg is the Authorization header received

Every request is logged before it is answered, as one JSON line in --log:
{"requestline": ..., "path": ..., "headers": [[name, value], ...]}.
Waits and endless bodies give up after --max-seconds, so nothing outlives a test for long.
"""

import argparse
import http.server
import json
import os
import socket
import struct
import sys
import threading
import time
import urllib.parse

from fixture_support import add_control_arguments, exit_on_sigterm, serve_until_stopped


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    server_version = "ZorelTestServer/1.0"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self.server.log_request_line(self)
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        parts = url.path.strip("/").split("/", 2)
        route = getattr(self, "route_" + parts[0].replace("-", "_"), None)
        if route is None:
            self.send_body(404, b"no such route\r\n")
        else:
            route(parts[1:], query)

    def send_body(self, status, body, content_type="text/plain", reason=None, extra_length=0):
        self.send_response(status, reason)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body) + extra_length))
        self.end_headers()
        self.wfile.write(body)

    def read_file(self, name):
        root = os.path.realpath(self.server.root)
        path = os.path.realpath(os.path.join(root, name))
        if os.path.dirname(path) != root:
            raise FileNotFoundError(name)
        with open(path, "rb") as file:
            return file.read()

    def send_file(self, names):
        choices = names.split(",")
        name = choices[self.server.next_in_sequence(names) % len(choices)]
        try:
            self.send_body(200, self.read_file(name))
        except OSError:
            self.send_body(404, b"no such file\r\n")

    def pause(self, seconds):
        self.server.stopping.wait(min(seconds, self.server.max_seconds))

    def route_files(self, parts, query):
        self.send_file(parts[0])

    def route_slow(self, parts, query):
        self.pause(float(parts[0]))
        self.send_file(parts[1])

    def route_short(self, parts, query):
        self.send_body(200, self.read_file(parts[0]), extra_length=100)

    def route_status(self, parts, query):
        reason = query.get("reason", [None])[0]
        size = query.get("size", [None])[0]
        body = b"status page\r\n" if size is None else b"x" * int(size)
        self.send_body(int(parts[0]), body, reason=reason)

    def route_not_http(self, parts, query):
        answers = {"binary": b"\x00\x01\x02\xfe\xff garbage\r\n", "text": b"WorldPresentPeople=1\r\n"}
        self.wfile.write(answers[parts[0]])

    def route_redirect(self, parts, query):
        self.send_response(302)
        target = query["to"][0]
        self.send_header("Location", self.path if target == "self" else target)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def route_hang(self, parts, query):
        self.pause(self.server.max_seconds)

    def route_reset(self, parts, query):
        # Closing with a zero linger time sends a reset instead of the orderly end of the connection.
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.connection.close()

    def route_endless(self, parts, query):
        pause = float(query.get("pause", ["0"])[0])
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.end_headers()
        chunk = b"ScreenSaverMsg=endless\r\n" * 512
        deadline = time.monotonic() + self.server.max_seconds
        try:
            while time.monotonic() < deadline and not self.server.stopping.is_set():
                self.wfile.write(chunk)
                self.wfile.flush()
                if pause:
                    self.pause(pause)
        except OSError:
            pass  # the client gave up, which is what the test wants

    def route_html(self, parts, query):
        page = b"<html><head><title>Welcome</title></head><body><p>A=B</p></body></html>\r\n"
        self.send_body(200, page, content_type="text/html")

    def route_echo_auth(self, parts, query):
        received = self.headers.get("Authorization", "")
        self.send_body(200, ("UpdateMsg=" + received + "\r\n").encode("latin-1"))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, port, root, log_path, max_seconds):
        super().__init__(("127.0.0.1", port), Handler)
        self.root = root
        self.max_seconds = max_seconds
        self.stopping = threading.Event()
        self.lock = threading.Lock()
        self.sequences = {}
        self.log = open(log_path, "a", encoding="utf-8")

    def log_request_line(self, handler):
        entry = {
            "requestline": handler.requestline,
            "path": handler.path,
            "headers": [[name, value] for name, value in handler.headers.items()],
        }
        with self.lock:
            self.log.write(json.dumps(entry) + "\n")
            self.log.flush()

    def next_in_sequence(self, key):
        with self.lock:
            count = self.sequences.get(key, 0)
            self.sequences[key] = count + 1
            return count


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--max-seconds", type=float, default=60)
    add_control_arguments(parser)
    options = parser.parse_args()
    exit_on_sigterm()
    server = Server(options.port, options.root, options.log, options.max_seconds)
    serve_until_stopped(server, options)


if __name__ == "__main__":
    sys.exit(main())
