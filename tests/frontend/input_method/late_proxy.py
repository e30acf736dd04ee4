#!/usr/bin/python3
# Passes a bus's traffic between two sockets, holding the daemon's first
# answers to the first client for a while: late_proxy.py DAEMON LISTEN
# SECONDS. The client's first wait for the daemon runs out; what it sent
# arrives at once, and the answers follow.
import socket
import sys
import threading
import time

DAEMON, LISTEN, HOLD = sys.argv[1], sys.argv[2], float(sys.argv[3])


def pipe(source, target, until):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            wait = until - time.monotonic()
            if wait > 0:
                time.sleep(wait)
            target.sendall(data)
    except OSError:
        pass
    for end in (target, source):
        try:
            end.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def main():
    listener = socket.socket(socket.AF_UNIX)
    listener.bind(LISTEN)
    listener.listen(8)
    first = True
    while True:
        client, _ = listener.accept()
        daemon = socket.socket(socket.AF_UNIX)
        daemon.connect(DAEMON)
        until = time.monotonic() + (HOLD if first else 0)
        first = False
        threading.Thread(target=pipe, args=(client, daemon, 0), daemon=True).start()
        threading.Thread(target=pipe, args=(daemon, client, until), daemon=True).start()


main()
