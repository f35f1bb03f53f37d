"""What the test servers share: how they report their port and notice that they should end."""

import os
import signal
import sys
import threading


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


def serve_until_stopped(server, options):
    """Serves a socketserver that has a threading.Event "stopping", set on the way out, until the stop file
    appears or the test process has gone; reports its port meanwhile."""
    threading.Thread(target=_watch, args=(server, options.stop_file, options.watch_pid), daemon=True).start()
    write_port_file(options.port_file, server.server_address[1])
    try:
        server.serve_forever(poll_interval=0.05)
    finally:
        server.stopping.set()
        remove_port_file(options.port_file)


def _watch(server, stop_file, watch_pid):
    while not server.stopping.wait(0.05):
        if should_stop(stop_file, watch_pid):
            server.shutdown()
            return
