"""What the test servers share: how they report their port and notice that they should end."""

import os
import signal
import sys


def process_exists(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        pass
    return True


def should_stop(stop_file, watch_pid):
    """True once the stop file exists or the test process that started the server has gone."""
    return os.path.exists(stop_file) or (watch_pid is not None and not process_exists(watch_pid))


def write_port_file(path, port):
    partial = path + ".partial"
    with open(partial, "w", encoding="ascii") as file:
        file.write(str(port))
    os.replace(partial, path)


def remove_port_file(path):
    if os.path.exists(path):
        os.remove(path)


def add_control_arguments(parser):
    """The options every test server takes: where to report its port, when to stop, whom to outlive not."""
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--stop-file", required=True)
    parser.add_argument("--watch-pid", type=int)


def exit_on_sigterm():
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
