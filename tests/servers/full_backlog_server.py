#!/usr/bin/python3
"""A port on 127.0.0.1 where a connection can never be made: a socket listens there but accepts nothing,
and its queue of waiting connections is kept full, so the kernel ignores every further attempt and a
client's connect times out, as it does against a host that does not answer.

Writes the port to --port-file; ends when --stop-file appears, when the process --watch-pid has gone, or on
SIGTERM, and removes its port file on the way out.
"""

import argparse
import socket
import sys
import time

from fixture_support import (add_control_arguments, exit_on_sigterm, remove_port_file, should_stop,
                             write_port_file)

# A queue of length 0 holds one connection; the further ones make sure it stays full.
FILLERS = 3


def main():
    parser = argparse.ArgumentParser()
    add_control_arguments(parser)
    options = parser.parse_args()
    exit_on_sigterm()
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    port = listener.getsockname()[1]
    fillers = []
    for _ in range(FILLERS):
        filler = socket.socket()
        filler.setblocking(False)
        filler.connect_ex(("127.0.0.1", port))
        fillers.append(filler)
    time.sleep(0.2)
    write_port_file(options.port_file, port)
    try:
        while not should_stop(options.stop_file, options.watch_pid):
            time.sleep(0.05)
    finally:
        remove_port_file(options.port_file)


if __name__ == "__main__":
    sys.exit(main())
