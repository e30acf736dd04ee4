#!/usr/bin/python3
# Passes a bus's traffic between two sockets: late_proxy.py DAEMON LISTEN
# SECONDS [KEYVAL]. The daemon's first answers to the first client are held
# for SECONDS (its first wait for the daemon runs out; what it sent arrives
# at once, and the answers follow). With KEYVAL, the daemon's answers to
# every ProcessKeyEvent call about that key symbol are dropped, whatever
# else it sends.
import socket
import struct
import sys
import threading
import time

DAEMON, LISTEN, HOLD = sys.argv[1], sys.argv[2], float(sys.argv[3])
DROPPED_KEYVAL = int(sys.argv[4], 0) if len(sys.argv) > 4 else None

METHOD_CALL, METHOD_RETURN, ERROR = 1, 2, 3
FIELD_MEMBER, FIELD_REPLY_SERIAL = 3, 5


def align(offset, to):
    return (offset + to - 1) // to * to


def messages(chunks, from_client):
    """Yields whole items of a bus stream, each as (is a message, bytes):
    the authentication's lines (and the client's leading zero byte), then
    each message. The
    client's lines end with BEGIN; the daemon's with its first message."""
    data = b""
    binary = False
    for chunk in chunks:
        data += chunk
        while data:
            binary = binary or (not from_client and data[:1] in (b"l", b"B"))
            if not binary and data[0] == 0:
                yield False, data[:1]
                data = data[1:]
            elif binary:
                if len(data) < 16:
                    break
                order = "<" if data[:1] == b"l" else ">"
                body, fields = struct.unpack(order + "I", data[4:8])[0], struct.unpack(order + "I", data[12:16])[0]
                size = align(16 + fields, 8) + body
                if len(data) < size:
                    break
                yield True, data[:size]
                data = data[size:]
            else:
                end = data.find(b"\r\n")
                if end < 0:
                    break
                binary = data[:end + 2] == b"BEGIN\r\n"
                yield False, data[:end + 2]
                data = data[end + 2:]


def header(message):
    """The message's type, serial, member, reply serial and first body word."""
    order = "<" if message[:1] == b"l" else ">"
    kind, serial = message[1], struct.unpack(order + "I", message[8:12])[0]
    end = 16 + struct.unpack(order + "I", message[12:16])[0]
    member, reply, at = None, None, 16
    while at < end:
        at = align(at, 8)
        code, length = message[at], message[at + 1]
        signature = message[at + 2:at + 2 + length]
        at += 3 + length
        if signature in (b"s", b"o"):
            at = align(at, 4)
            size = struct.unpack(order + "I", message[at:at + 4])[0]
            if code == FIELD_MEMBER:
                member = message[at + 4:at + 4 + size].decode()
            at += 4 + size + 1
        elif signature == b"g":
            at += 1 + message[at] + 1
        elif signature == b"u":
            at = align(at, 4)
            if code == FIELD_REPLY_SERIAL:
                reply = struct.unpack(order + "I", message[at:at + 4])[0]
            at += 4
        else:
            break
    body = align(end, 8)
    first = struct.unpack(order + "I", message[body:body + 4])[0] if len(message) >= body + 4 else None
    return kind, serial, member, reply, first


def received(source):
    while True:
        data = source.recv(65536)
        if not data:
            return
        yield data


def pipe(source, target, until, dropped, from_client):
    try:
        items = messages(received(source), from_client) if DROPPED_KEYVAL is not None else \
            ((False, data) for data in received(source))
        for message, item in items:
            if message:
                kind, serial, member, reply, first = header(item)
                if from_client and kind == METHOD_CALL and member == "ProcessKeyEvent" and first == DROPPED_KEYVAL:
                    dropped.add(serial)
                if not from_client and kind in (METHOD_RETURN, ERROR) and reply in dropped:
                    dropped.discard(reply)
                    continue
            wait = until - time.monotonic()
            if wait > 0:
                time.sleep(wait)
            target.sendall(item)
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
        dropped = set()
        threading.Thread(target=pipe, args=(client, daemon, 0, dropped, True), daemon=True).start()
        threading.Thread(target=pipe, args=(daemon, client, until, dropped, False), daemon=True).start()


main()
