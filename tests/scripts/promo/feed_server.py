#!/usr/bin/python3
"""Runs one promotion-feed runner script against a local HTTPS server.

The server listens on 127.0.0.1 with a certificate made now by the openssl
command-line tool, answers as the script's scenario says, and is stopped when
the game exits. The script's header lines:

  #! scenario: NAME    what the server answers (see ANSWERS below)
  #! server: off       no server at all (the port is closed)
  #! ca: wrong         trust an unrelated authority instead of the server's
  #! log: TEXT         the game's output must hold TEXT
  #! nolog: TEXT       ... and must not
  #! within: S         every refusal the script names with log: is printed
                       within S seconds of the answer that caused it starting
  #! requests: N       the server was asked N times in all
  #! feed-requests: N  ... and N times for the feed

usage: feed_server.py TRACKSIDE SCRIPT WORKDIR
"""
import http.server
import os
import re
import resource
import shutil
import socket
import ssl
import struct
import subprocess
import sys
import threading
import time
import zlib


def png(width, height, rgb=(30, 120, 220)):
    raw = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def png_claiming(width, height):
    small = bytearray(png(1, 1))
    small[16:24] = struct.pack(">II", width, height)
    small[29:33] = struct.pack(">I", zlib.crc32(bytes(small[12:29])) & 0xFFFFFFFF)
    return bytes(small)


def feed(base, entry=None, unlockmode="1", game="g12"):
    if entry is None:
        entry = (
            f'imagep="{base}/pics/tall.png" imagel="{base}/pics/wide.png" '
            f'linkto="https://store.example/other-game" ratetext="Five stars keep &amp; the trains running!" '
            f'unlockmode="{unlockmode}" downloadnow="{base}/pics/small.png" '
            f'downloadnow_goto="https://store.example/download"'
        )
    return (
        '<?xml version="1.0" encoding="utf-8"?>\n<tarvol>\n'
        f'  <g7 imagel="{base}/pics/seven.png" linkto="https://store.example/seven"/>\n'
        f"  <{game} {entry}/>\n</tarvol>\n"
    ).encode()


LAUGHS = (
    '<?xml version="1.0"?>\n<!DOCTYPE lolz [\n <!ENTITY lol "lol">\n'
    + "".join(
        f' <!ENTITY lol{i} "' + f"&lol{i - 1 if i > 2 else ''};" * 10 + '">\n' for i in range(2, 10)
    )
    + ']>\n<tarvol><g12 ratetext="&lol9;"/></tarvol>\n'
).encode()
XXE = (
    '<?xml version="1.0"?>\n<!DOCTYPE tarvol [<!ENTITY xxe SYSTEM "file:///etc/passwd">]>\n'
    '<tarvol><g12 imagel="https://x.example/a.png" linkto="&xxe;" ratetext="r" unlockmode="1" '
    'downloadnow="https://x.example/b.png" downloadnow_goto="https://x.example/"/></tarvol>\n'
).encode()


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    context = None

    def get_request(self):
        sock, addr = self.socket.accept()
        with State.lock:
            State.connects.append(time.monotonic())
        return self.context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False), addr


class State:
    scenario = "good"
    base = ""
    answer_starts = []  # (time, path) of every answer begun
    connects = []  # time of every connection accepted, before its handshake
    lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def setup(self):
        # The handshake runs here, after the connection was noted, so a refused
        # certificate is timed from the moment the game reached the server.
        try:
            self.request.do_handshake()
        except (ssl.SSLError, OSError):
            self.request = None
            return
        super().setup()

    def handle(self):
        if self.request is not None:
            super().handle()

    def finish(self):
        if self.request is not None:
            super().finish()

    def log_message(self, fmt, *args):
        sys.stderr.write("[server] " + (fmt % args) + "\n")

    def send(self, status, body, kind="application/xml", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        for k, v in headers:
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, where):
        self.send_response(302)
        self.send_header("Location", where)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        with State.lock:
            State.answer_starts.append((time.monotonic(), self.path))
        s, base, path = State.scenario, State.base, self.path
        try:
            if path == "/tarvol/tarvol.xml":
                self.feed(s, base)
            elif path.startswith("/loop/"):
                n = int(path.split("/")[2])
                self.redirect(f"{base}/loop/{n + 1}")
            elif path.startswith("/pics/"):
                self.picture(s, path)
            else:
                self.send(404, b"no such page", "text/plain")
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass

    def feed(self, s, base):
        if s == "error-page":
            self.send(500, b"<html><body><h1>500 Internal Server Error</h1><hr><p>nginx</p></body></html>", "text/html")
        elif s == "redirect-http":
            self.redirect(base.replace("https:", "http:") + "/tarvol/tarvol.xml")
        elif s == "redirect-loop":
            self.redirect(f"{base}/loop/1")
        elif s == "huge":
            # No length announced: the cap has to be enforced while the bytes arrive.
            self.send_response(200)
            self.send_header("Content-Type", "application/xml")
            self.send_header("Connection", "close")
            self.end_headers()
            block = b"<tarvol>" + b" " * (1 << 20)
            for _ in range(50):
                self.wfile.write(block)
            self.close_connection = True
        elif s == "laughs":
            self.send(200, LAUGHS)
        elif s == "xxe":
            self.send(200, XXE)
        elif s == "deep":
            self.send(200, b"<tarvol>" + b"<a>" * 200000 + b"</tarvol>")
        elif s == "no-entry":
            self.send(200, b'<?xml version="1.0"?><tarvol><g3 linkto="https://store.example/3"/></tarvol>')
        elif s == "g7-only":
            self.send(200, feed(base, game="g7"))
        elif s == "no-linkto":
            self.send(200, feed(base, entry=f'imagel="{base}/pics/wide.png" ratetext="r" unlockmode="1"'))
        elif s == "hang":
            time.sleep(40)
            self.send(200, feed(base))
        elif s == "unlock0":
            self.send(200, feed(base, unlockmode="0"))
        elif s == "http-picture":
            self.send(200, feed(base).replace(b"https://127.0.0.1", b"http://127.0.0.1"))
        else:
            self.send(200, feed(base))

    def picture(self, s, path):
        if s == "slow" and path == "/pics/wide.png":
            time.sleep(13)
        if s == "big-claim":
            self.send(200, png_claiming(100000, 100000), "image/png")
        elif s == "truncated":
            data = png(400, 200)
            self.send(200, data[: len(data) // 2], "image/png")
        elif s == "picture-404":
            self.send(404, b"<h1>picture gone</h1>", "text/html")
        elif path == "/pics/small.png":
            self.send(200, png(240, 130, (250, 200, 40)), "image/png")
        elif path == "/pics/tall.png":
            self.send(200, png(100, 180, (220, 60, 60)), "image/png")
        else:
            self.send(200, png(880, 500), "image/png")


def make_cert(work, name):
    key, cert = os.path.join(work, name + ".key"), os.path.join(work, name + ".pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
         "-addext", "subjectAltName=IP:127.0.0.1", "-addext", "basicConstraints=critical,CA:TRUE"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return key, cert


def main():
    binary, script, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    header = {}
    logs, nologs = [], []
    for line in open(script):
        m = re.match(r"#! ([\w-]+): (.*)$", line.rstrip("\n"))
        if not m:
            continue
        k, v = m.groups()
        if k == "log":
            logs.append(v)
        elif k == "nolog":
            nologs.append(v)
        else:
            header[k] = v
    State.scenario = header.get("scenario", "good")

    key, cert = make_cert(work, "server")
    trusted = cert
    if header.get("ca") == "wrong":
        _, trusted = make_cert(work, "other")

    server = None
    if header.get("server") == "off":
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
        probe.close()  # nothing listens here now
    else:
        server = Server(("127.0.0.1", 0), Handler)
        server.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        server.context.load_cert_chain(cert, key)
        port = server.server_address[1]
        threading.Thread(target=server.serve_forever, daemon=True).start()
    State.base = f"https://127.0.0.1:{port}"

    cmd = [binary, "--headless", "--verbose", "--data-dir", os.path.join(work, "data"), "--scene", "Menu",
           "--feed-url", State.base + "/tarvol/tarvol.xml", "--feed-ca", trusted, "--script", script]
    launched = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
    lines = []  # (time, text)
    for text in proc.stdout:
        lines.append((time.monotonic(), text.rstrip("\n")))
        print(text, end="")
    rc = proc.wait()
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024.0
    print(f"feed_server: the game's peak memory was {peak:.0f} MiB")
    if server:
        server.shutdown()

    failed = rc != 0
    if failed:
        print(f"feed_server: the game exited with {rc}")
    output = "\n".join(t for _, t in lines)
    for want in logs:
        hit = next(((t, s) for t, s in lines if want in s), None)
        if not hit:
            print(f"feed_server: no line holding {want!r}")
            failed = True
            continue
        if "within" in header:
            # Measured from the last answer (or connection) begun before the line.
            begun = [a for a, _ in State.answer_starts] + State.connects
            started = max((a for a in begun if a <= hit[0]), default=launched)
            took = hit[0] - started
            print(f"feed_server: {want!r} printed {took:.3f} s after its answer started")
            if took > float(header["within"]):
                print(f"feed_server: that is later than {header['within']} s")
                failed = True
    asked = [p for _, p in State.answer_starts]
    for key, count in (("requests", len(asked)), ("feed-requests", asked.count("/tarvol/tarvol.xml"))):
        if key in header and int(header[key]) != count:
            print(f"feed_server: the server was asked {count} times ({key}), not {header[key]}: {asked}")
            failed = True
    for unwanted in nologs:
        if unwanted in output:
            print(f"feed_server: a line holds {unwanted!r}")
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
