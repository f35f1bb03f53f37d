#!/usr/bin/python3
"""FTP test server (pyftpdlib) for the upload tests. Listens on --host, 127.0.0.1 unless told otherwise.

One account, --user with --password, whose home folder is --home; anonymous logins are refused. Once it
listens on a free port it writes the port number to --port-file. It ends when --stop-file appears, when
the process --watch-pid has gone, or on SIGTERM, and removes its port file on the way out.

Every command received is logged before it is carried out, as one JSON line in --log:
{"command": "CWD", "argument": "pub"}; a new connection is logged as {"command": "(connected)"}. The
argument of PASS is never logged; "argument_matches" tells whether it was the account's password.

--perm sets the account's pyftpdlib permissions ("elr" refuses every upload). --mute NAME (repeatable)
makes the server swallow that command without any reply; --mute GREETING holds back the greeting, so a
client waits with the connection open.
"""

import argparse
import json
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

from fixture_support import (add_control_arguments, exit_on_sigterm, remove_port_file, should_stop,
                             write_port_file)


class LoggingHandler(FTPHandler):
    # Set by main(): the open log file, the account's password and the commands to swallow.
    command_log = None
    account_password = None
    muted = frozenset()
    auth_failed_timeout = 0.1

    def handle(self):
        self.log_entry({"command": "(connected)"})
        if "GREETING" in self.muted:
            self.on_connect()
            return
        super().handle()

    def pre_process_command(self, line, cmd, arg):
        entry = {"command": cmd}
        if cmd == "PASS":
            entry["argument_matches"] = arg == self.account_password
        else:
            entry["argument"] = arg
        self.log_entry(entry)
        if cmd in self.muted:
            return
        super().pre_process_command(line, cmd, arg)

    def log_entry(self, entry):
        self.command_log.write(json.dumps(entry) + "\n")
        self.command_log.flush()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--home", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--perm", default="elradfmwMT")
    parser.add_argument("--mute", action="append", default=[])
    parser.add_argument("--log", required=True)
    add_control_arguments(parser)
    options = parser.parse_args()
    exit_on_sigterm()
    logging.basicConfig(level=logging.WARNING)

    authorizer = DummyAuthorizer()
    authorizer.add_user(options.user, options.password, options.home, perm=options.perm)
    LoggingHandler.authorizer = authorizer
    LoggingHandler.command_log = open(options.log, "a", encoding="utf-8")
    LoggingHandler.account_password = options.password
    LoggingHandler.muted = frozenset(name.upper() for name in options.mute)

    server = FTPServer((options.host, 0), LoggingHandler)
    write_port_file(options.port_file, server.address[1])
    try:
        while not should_stop(options.stop_file, options.watch_pid):
            server.serve_forever(timeout=0.05, blocking=False, handle_exit=False)
    finally:
        server.close_all()
        remove_port_file(options.port_file)


if __name__ == "__main__":
    sys.exit(main())
