#!/usr/bin/python3
"""Runs tinyproxy in the foreground on a free port of 127.0.0.1 for a test.

Writes its configuration into --dir, logs every relayed request to <dir>/tinyproxy.log, and writes the
port to --port-file once tinyproxy accepts connections. Ends tinyproxy and itself when --stop-file
appears, when the process --watch-pid has gone, or on SIGTERM; removes the port file on the way out.
"""

import argparse
import os
import socket
import subprocess
import sys
import time

from fixture_support import (add_control_arguments, exit_on_sigterm, remove_port_file, should_stop,
                             write_port_file)

CONFIG = """Port {port}
Listen 127.0.0.1
Allow 127.0.0.1
Timeout 10
MaxClients 20
LogLevel Info
LogFile "{log}"
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start(tinyproxy, folder):
    """Starts tinyproxy on a free port; the port can be taken by someone else meanwhile, so it retries."""
    log = os.path.join(folder, "tinyproxy.log")
    config = os.path.join(folder, "tinyproxy.conf")
    for _ in range(5):
        port = free_port()
        if os.path.exists(log):
            os.remove(log)
        with open(config, "w", encoding="utf-8") as file:
            file.write(CONFIG.format(port=port, log=log))
        proxy = subprocess.Popen([tinyproxy, "-d", "-c", config], stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while proxy.poll() is None and time.monotonic() < deadline:
            if os.path.exists(log) and "Accepting connections" in open(log, encoding="utf-8").read():
                return proxy, port
            time.sleep(0.02)
        stop(proxy)
    sys.exit("tinyproxy did not start")


def stop(proxy):
    proxy.terminate()
    try:
        proxy.wait(5)
    except subprocess.TimeoutExpired:
        proxy.kill()
        proxy.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tinyproxy", default="tinyproxy")
    parser.add_argument("--dir", required=True)
    add_control_arguments(parser)
    options = parser.parse_args()
    exit_on_sigterm()
    proxy, port = start(options.tinyproxy, options.dir)
    try:
        write_port_file(options.port_file, port)
        while proxy.poll() is None and not should_stop(options.stop_file, options.watch_pid):
            time.sleep(0.05)
    finally:
        stop(proxy)
        remove_port_file(options.port_file)


if __name__ == "__main__":
    main()
