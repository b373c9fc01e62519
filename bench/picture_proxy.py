"""Stands between the app and the demo service for peak_memory.sh: everything passes through, except
that every picture of one question is replaced, by an ordinary photo's size (960 x 720) or by a PNG
that claims 8000 x 8000 pixels in a few hundred kilobytes. Addresses the service writes in its answers
are turned to point here. Usage: picture_proxy.py PORT SERVICE_PORT QUESTION_ID ordinary|huge"""
import http.server
import random
import struct
import sys
import urllib.error
import urllib.request
import zlib


def png(width, height, row):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    packer = zlib.compressobj(9)
    body = b"".join(packer.compress(b"\0" + row(y)) for y in range(height)) + packer.flush()
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", body) + chunk(b"IEND", b"")


def ordinary():
    # Noise, as a photo's detail: its file is about its decoded size.
    noise = random.Random(7)
    return png(960, 720, lambda y: bytes(noise.getrandbits(8) if i % 4 != 3 else 255 for i in range(960 * 4)))


def huge():
    green = bytes((60, 140, 60, 255)) * 8000
    return png(8000, 8000, lambda y: green)


port, service_port, question, kind = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
picture = ordinary() if kind == "ordinary" else huge()
service = ("http://127.0.0.1:%d" % service_port).encode()
here = ("http://127.0.0.1:%d" % port).encode()


class Proxy(http.server.BaseHTTPRequestHandler):
    def forward(self):
        if self.path.startswith("/img/q%s_" % question):
            return self.reply(200, [("Content-Type", "image/png")], picture)
        length = int(self.headers.get("Content-Length", 0))
        request = urllib.request.Request(
            service.decode() + self.path,
            data=self.rfile.read(length) if length else None,
            headers={k: v for k, v in self.headers.items() if k.lower() not in ("host", "content-length")},
            method=self.command,
        )
        try:
            with urllib.request.urlopen(request) as answer:
                status, headers, body = answer.status, answer.getheaders(), answer.read()
        except urllib.error.HTTPError as failure:
            status, headers, body = failure.code, failure.headers.items(), failure.read()
        self.reply(status, headers, body.replace(service, here))

    def reply(self, status, headers, body):
        self.send_response(status)
        for name, value in headers:
            if name.lower() not in ("content-length", "transfer-encoding", "connection"):
                self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the app has left the screen that asked

    do_GET = do_POST = do_PUT = forward

    def log_message(self, *args):
        pass


http.server.ThreadingHTTPServer(("127.0.0.1", port), Proxy).serve_forever()
