#!/usr/bin/python3
"""An FTP server that misbehaves as a test chooses, for the upload's failure texts. Listens on --host
(127.0.0.1 unless told otherwise).

Without options it accepts any user and password and plays an ordinary active-mode upload: greeting,
USER, PASS, PWD, CWD, TYPE, PORT or EPRT, STOR (it connects to the client's data port, replies 150, reads
the data to its end and replies 226), QUIT (221, then it closes the connection). Other commands get 502.

--reply NAME TEXT (repeatable) replaces the reply to the command NAME; GREETING is the greeting and STORED
the reply once the data has arrived. TEXT is sent as it is, each of its lines ended by CR LF; an empty TEXT
sends nothing. --then NAME ACTION (repeatable) acts after that reply: "close" ends the control connection,
"reset" resets it, "hang" answers nothing more. --data hold makes the data connection but never reads from
it, --data none never makes it; either way the server then answers nothing more. The connection closes after
QUIT only when its reply is 221.

Writes the port to --port-file; ends when --stop-file appears, when the process --watch-pid has gone, or on
SIGTERM, and removes its port file on the way out. Every command received is logged before it is answered,
as one JSON line in --log: {"command": "PASS", "argument": "..."}; a new connection is logged as
{"command": "(connected)"}, the data that arrived as {"command": "(data)", "argument": "<bytes>"}, and a client
that ends the connection as {"command": "(disconnected)"}.
"""

import argparse
import json
import socket
import socketserver
import struct
import sys
import threading

from fixture_support import add_control_arguments, exit_on_sigterm, serve_until_stopped

DEFAULT_REPLIES = {
    "GREETING": "220 Misbehaving test server ready.",
    "USER": "331 Password required.",
    "PASS": "230 Logged in.",
    "PWD": '257 "/" is the current directory.',
    "CWD": "250 Directory changed.",
    "TYPE": "200 Type set.",
    "PORT": "200 Active data connection noted.",
    "EPRT": "200 Active data connection noted.",
    "STOR": "150 Opening data connection.",
    "STORED": "226 Transfer complete.",
    "QUIT": "221 Goodbye.",
}
# Long enough for any test, short enough that nothing outlives one for long.
MAX_WAIT_SECONDS = 60


class Closed(Exception):
    """The control connection has ended."""


def data_address(command, argument):
    """The client's data port from the argument of PORT (h1,h2,h3,h4,p1,p2) or EPRT (|2|::1|port|)."""
    if command == "PORT":
        numbers = argument.split(",")
        return ".".join(numbers[:4]), int(numbers[4]) * 256 + int(numbers[5])
    fields = argument.split(argument[0])
    return fields[2], int(fields[3])


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        self.data_target = None
        self.log({"command": "(connected)"})
        try:
            self.reply("GREETING")
            for raw in self.rfile:
                command, _, argument = raw.decode("latin-1").rstrip("\r\n").partition(" ")
                command = command.upper()
                self.log({"command": command, "argument": argument})
                self.answer(command, argument)
            self.log({"command": "(disconnected)"})
        except (Closed, OSError):
            pass

    def answer(self, command, argument):
        if command in ("PORT", "EPRT"):
            self.data_target = data_address(command, argument)
        if command == "STOR":
            self.store()
        elif command in DEFAULT_REPLIES:
            self.reply(command)
        else:
            self.send("502 Command not implemented.")
        if command == "QUIT" and self.server.reply_text("QUIT").startswith("221"):
            raise Closed()

    def store(self):
        if self.server.reply_text("STOR")[:1] in ("4", "5"):
            self.reply("STOR")
            return
        if self.server.data_mode == "none":
            self.reply("STOR")
            self.hang()
        with socket.create_connection(self.data_target, timeout=MAX_WAIT_SECONDS) as data:
            self.reply("STOR")
            if self.server.data_mode == "hold":
                self.hang()
            received = 0
            while chunk := data.recv(65536):
                received += len(chunk)
        self.log({"command": "(data)", "argument": str(received)})
        self.reply("STORED")

    def reply(self, name):
        text = self.server.reply_text(name)
        if text:
            self.send(text)
        self.act(self.server.actions.get(name))

    def act(self, action):
        if action == "close":
            self.connection.shutdown(socket.SHUT_RDWR)
            raise Closed()
        if action == "reset":
            # A zero linger time makes the close a reset instead of the orderly end of the connection.
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
            raise Closed()
        if action == "hang":
            self.hang()

    def hang(self):
        """Keeps every connection open without another word, until the server stops."""
        self.server.stopping.wait(MAX_WAIT_SECONDS)
        raise Closed()

    def send(self, text):
        lines = text.split("\n")
        self.wfile.write("".join(line + "\r\n" for line in lines).encode("utf-8"))
        self.wfile.flush()

    def log(self, entry):
        with self.server.lock:
            self.server.command_log.write(json.dumps(entry) + "\n")
            self.server.command_log.flush()


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True

    def __init__(self, options):
        self.address_family = socket.AF_INET6 if ":" in options.host else socket.AF_INET
        super().__init__((options.host, 0), Handler)
        self.replies = dict(options.reply)
        self.actions = dict(options.then)
        self.data_mode = options.data
        self.command_log = open(options.log, "a", encoding="utf-8")
        self.lock = threading.Lock()
        self.stopping = threading.Event()

    def reply_text(self, name):
        return self.replies.get(name, DEFAULT_REPLIES[name])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--reply", nargs=2, action="append", default=[], metavar=("NAME", "TEXT"))
    parser.add_argument("--then", nargs=2, action="append", default=[], metavar=("NAME", "ACTION"))
    parser.add_argument("--data", choices=("read", "hold", "none"), default="read")
    parser.add_argument("--log", required=True)
    add_control_arguments(parser)
    options = parser.parse_args()
    exit_on_sigterm()
    serve_until_stopped(Server(options), options)


if __name__ == "__main__":
    sys.exit(main())
