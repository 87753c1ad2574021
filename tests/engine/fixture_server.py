#!/usr/bin/env python3
"""Loopback pages for the engine tests.

Serves the files of fixtures/ (or of --root) on 127.0.0.1 at a port of its own choosing,
written to --ready-file once it listens. Besides the files:
  /echo?title=T&body=B   a page with that title and body text
  /slow?ms=N             a page that takes N milliseconds to arrive
  /download?bytes=N      N bytes of a file to download (attachment);
                         with &hold=NAME only the first half comes until
                         /release?name=NAME is asked for; with &once=1,
                         NAME asked for again gets no answer
  /redirect?to=PATH      a 302 redirect to PATH
  /cached?name=NAME      a text the cache may keep for an hour;
                         /count?name=NAME says how often it was served
  POST /submitted        a page that says what the form sent
Its ready file names the port and a second, closed port (bound, never
listening) for loads that must fail; with --tls-cert and --tls-key, a third:
the same pages over https. Stops after --max-seconds.
"""
import argparse
import html
import http.server
import os
import socket
import socketserver
import ssl
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "fixtures")


def page(title, body):
    return ("<!doctype html><meta charset='utf-8'><title>%s</title><body>%s</body>"
            % (html.escape(title), body)).encode("utf-8")


SERVED = {}
HOLDS = {}
HOLDS_LOCK = threading.Lock()


def hold(name):
    with HOLDS_LOCK:
        return HOLDS.setdefault(name, threading.Event())


class Handler(http.server.SimpleHTTPRequestHandler):
    root = FIXTURES

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=self.root, **kwargs)

    def log_message(self, *args):
        pass

    def send_bytes(self, status, content_type, data, extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def send_download(self, size, hold_name, once):
        if once:
            with HOLDS_LOCK:
                asked = SERVED.get("download " + hold_name, 0)
                SERVED["download " + hold_name] = asked + 1
            if asked:
                self.close_connection = True
                return
        data = bytes(i % 251 for i in range(size))
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(size))
        self.send_header("Content-Disposition", 'attachment; filename="fixture.bin"')
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        if hold_name:
            self.wfile.write(data[:size // 2])
            self.wfile.flush()
            if not hold(hold_name).wait(timeout=300):
                return
            data = data[size // 2:]
        self.wfile.write(data)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        arg = lambda name, default="": query.get(name, [default])[0]
        if url.path == "/echo":
            self.send_bytes(200, "text/html; charset=utf-8",
                            page(arg("title"), html.escape(arg("body"))))
        elif url.path == "/slow":
            time.sleep(int(arg("ms", "1000")) / 1000)
            self.send_bytes(200, "text/html; charset=utf-8", page("slow", "slow"))
        elif url.path == "/download":
            self.send_download(int(arg("bytes", "1000")), arg("hold"), arg("once") == "1")
        elif url.path == "/cached":
            with HOLDS_LOCK:
                SERVED[arg("name")] = SERVED.get(arg("name"), 0) + 1
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", "6")
            self.send_header("Cache-Control", "max-age=3600")
            self.end_headers()
            self.wfile.write(b"cached")
        elif url.path == "/count":
            with HOLDS_LOCK:
                count = SERVED.get(arg("name"), 0)
            self.send_bytes(200, "text/plain", str(count).encode())
        elif url.path == "/release":
            hold(arg("name")).set()
            self.send_bytes(200, "text/plain", b"released")
        elif url.path == "/redirect":
            self.send_bytes(302, "text/plain", b"", [("Location", arg("to", "/"))])
        else:
            super().do_GET()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", "replace")
        fields = urllib.parse.parse_qs(body)
        text = ", ".join("%s=%s" % (k, v[0]) for k, v in sorted(fields.items()))
        self.send_bytes(200, "text/html; charset=utf-8", page("submitted", html.escape(text)))


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ready-file", required=True)
    parser.add_argument("--max-seconds", type=int, default=600)
    parser.add_argument("--root", default=FIXTURES)
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    args = parser.parse_args()
    Handler.root = os.path.abspath(args.root)
    server = Server(("127.0.0.1", 0), Handler)
    closed = socket.socket()
    closed.bind(("127.0.0.1", 0))
    ports = [server.server_address[1], closed.getsockname()[1]]
    threading.Timer(args.max_seconds, server.shutdown).start()
    if args.tls_cert:
        secure = Server(("127.0.0.1", 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        secure.socket = context.wrap_socket(secure.socket, server_side=True)
        ports.append(secure.server_address[1])
        threading.Thread(target=secure.serve_forever, daemon=True).start()
    with open(args.ready_file + ".tmp", "w") as ready:
        ready.write(" ".join(str(port) for port in ports) + "\n")
    os.replace(args.ready_file + ".tmp", args.ready_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
