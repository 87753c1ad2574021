#!/usr/bin/env python3
"""Loopback download server for the model download tests and benchmark.

Serves one file on 127.0.0.1 (plain HTTP, and HTTPS as well when given a
certificate) at any path. Byte ranges are honoured like a standard server; the
query string scripts other behaviour:

  mode=range       (default) 206 from the asked offset, 200 without a range,
                   416 when the offset is at or past the end
  mode=ignore      200 with the whole file, whatever was asked
  mode=status      answers with status `code` and no file
  mode=short       like range, but the body stops `cut` bytes early and the
                   connection closes (no Content-Length)
  mode=long        like range, with `extra` bytes more than the file
  mode=wrongstart  a 206 that starts at byte 0 whatever offset was asked
  mode=stall       200 with the whole file's length, `after` bytes of it, then
                   nothing more until the client closes the connection or
                   `stall_ms` pass; the stall is named by `id`; with
                   `before=headers` the stall comes before the status line
  mode=stall-state  "holding" while the stall `id` lasts, then how it ended:
                   "client-closed" or "expired"
  mode=whole206    206 with the whole file, also without a Range header
  expect=none|N    answers 400 unless the Range header is absent / "bytes=N-"
  chunk=B&delay_ms=D  sends the body B bytes at a time, D ms apart

When it is listening it writes "<port> <tls port or 0> <sha256> <size>" to
the ready file. It stops by itself after --max-seconds.
"""

import argparse
import hashlib
import http.server
import os
import re
import select
import ssl
import threading
import time
import urllib.parse


def fixture_content(size):
    # The same sequence as FixtureContent() in the C++ tests.
    return bytes(((i * 131) + (i >> 9)) & 0xFF for i in range(size))


class Content:
    def __init__(self, size, path):
        self.path = path
        if path:
            self.size = os.path.getsize(path)
            self.data = None
            digest = hashlib.sha256()
            with open(path, "rb") as f:
                for block in iter(lambda: f.read(1 << 20), b""):
                    digest.update(block)
            self.sha256 = digest.hexdigest()
        else:
            self.size = size
            self.data = fixture_content(size)
            self.sha256 = hashlib.sha256(self.data).hexdigest()

    def chunks(self, start, end, chunk):
        if self.data is not None:
            for pos in range(start, end, chunk):
                yield self.data[pos:min(end, pos + chunk)]
            return
        with open(self.path, "rb") as f:
            f.seek(start)
            pos = start
            while pos < end:
                block = f.read(min(chunk, end - pos))
                if not block:
                    return
                pos += len(block)
                yield block


def make_handler(content):
    stalls = {}  # id -> "holding", "client-closed" or "expired"
    stalls_lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def do_GET(self):
            self.close_connection = True
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
            arg = lambda name, default: query.get(name, [default])[0]
            mode = arg("mode", "range")
            range_header = self.headers.get("Range")

            expect = arg("expect", None)
            if expect is not None:
                wanted = None if expect == "none" else "bytes=%s-" % expect
                if range_header != wanted:
                    return self.plain(400, "unexpected range %r" % range_header)
            if mode == "status":
                return self.plain(int(arg("code", "500")), "scripted status")
            if mode == "stall":
                return self.stall(arg("id", ""), int(arg("after", "65536")),
                                  int(arg("stall_ms", "20000")) / 1000.0,
                                  arg("before", "") == "headers")
            if mode == "stall-state":
                with stalls_lock:
                    return self.plain(200, stalls.get(arg("id", ""), "unknown"))

            size = content.size
            offset = None
            if range_header and mode not in ("ignore",):
                match = re.fullmatch(r"bytes=(\d+)-", range_header)
                if not match:
                    return self.plain(400, "unsupported range")
                offset = int(match.group(1))
            if mode == "wrongstart" and offset is not None:
                offset = 0
                status = 206
            elif mode == "whole206" and offset is None:
                offset, status = 0, 206
            elif offset is None:
                offset, status = 0, 200
            elif offset >= size:
                self.send_response(416)
                self.send_header("Content-Range", "bytes */%d" % size)
                self.send_header("Content-Length", "0")
                self.send_header("Connection", "close")
                self.end_headers()
                return
            else:
                status = 206

            body_length = size - offset
            if mode == "long":
                body_length += int(arg("extra", "65536"))
            if mode == "short":
                body_length = max(0, body_length - int(arg("cut", "1000")))

            self.send_response(status)
            if status == 206:
                self.send_header("Content-Range", "bytes %d-%d/%d" % (offset, size - 1, size))
            if mode != "short":
                self.send_header("Content-Length", str(body_length))
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Connection", "close")
            self.end_headers()

            chunk = int(arg("chunk", str(1 << 20)))
            delay = int(arg("delay_ms", "0")) / 1000.0
            end = offset + min(body_length, size - offset)
            try:
                for block in content.chunks(offset, end, chunk):
                    self.wfile.write(block)
                    if delay:
                        self.wfile.flush()
                        time.sleep(delay)
                if mode == "long":
                    self.wfile.write(b"\xee" * int(arg("extra", "65536")))
                self.wfile.flush()
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                pass

        def stall(self, stall_id, after, seconds, before_headers):
            if not before_headers:
                self.send_response(200)
                self.send_header("Content-Length", str(content.size))
                self.send_header("Content-Type", "application/octet-stream")
                self.send_header("Connection", "close")
                self.end_headers()
                for block in content.chunks(0, min(after, content.size), 1 << 20):
                    self.wfile.write(block)
                self.wfile.flush()
            with stalls_lock:
                stalls[stall_id] = "holding"
            outcome = "expired"
            deadline = time.monotonic() + seconds
            while (left := deadline - time.monotonic()) > 0:
                readable, _, _ = select.select([self.connection], [], [], left)
                if not readable:
                    continue
                try:
                    if self.connection.recv(1) == b"":
                        outcome = "client-closed"
                        break
                except OSError:
                    outcome = "client-closed"
                    break
            with stalls_lock:
                stalls[stall_id] = outcome

        def plain(self, status, text):
            body = text.encode()
            self.send_response(status)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--size", type=int, default=0)
    parser.add_argument("--file")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--ready-file", required=True)
    parser.add_argument("--max-seconds", type=int, default=600)
    args = parser.parse_args()

    content = Content(args.size, args.file)
    handler = make_handler(content)
    servers = [http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)]
    if args.cert:
        tls = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        tls.socket = context.wrap_socket(tls.socket, server_side=True)
        servers.append(tls)
    for server in servers:
        server.daemon_threads = True
        threading.Thread(target=server.serve_forever, daemon=True).start()

    ports = [s.server_address[1] for s in servers] + [0]
    temporary = args.ready_file + ".tmp"
    with open(temporary, "w") as f:
        f.write("%d %d %s %d\n" % (ports[0], ports[1], content.sha256, content.size))
    os.replace(temporary, args.ready_file)
    time.sleep(args.max_seconds)


if __name__ == "__main__":
    main()
