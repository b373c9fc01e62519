"""Stands between the app and the demo service for peak_memory.sh: everything passes through, except
that every picture of one question, and its asker's avatar, is the given picture file; or else one
user's full-size portrait (the one the user card's viewer opens, not the thumbnail the card shows).
The avatar's addresses in that question's record are turned into addresses of the question's
pictures, so the asker's avatar elsewhere stays as it is. Addresses the service writes in its answers
are turned to point here.
Usage: picture_proxy.py PORT SERVICE_PORT PICTURE_FILE question QUESTION_ID | portrait USER_ID"""
import http.server
import json
import sys
import urllib.error
import urllib.request

port, service_port = int(sys.argv[1]), int(sys.argv[2])
picture_file, what, which = sys.argv[3:6]
question = which if what == "question" else None
with open(picture_file, "rb") as file:
    picture = file.read()
picture_type = "image/png" if picture.startswith(b"\x89PNG") else "image/jpeg"
# Every address that starts so is the picture.
picture_path = "/img/q%s_" % which if question else "/img/u%s.jpg" % which
service = ("http://127.0.0.1:%d" % service_port).encode()
here = ("http://127.0.0.1:%d" % port).encode()


def swap_avatar(value):
    """Points the asker's avatar of every copy of the question at the question's pictures; true if
    there was one."""
    found = False
    if isinstance(value, dict):
        asker = value.get("asker")
        if str(value.get("id")) == question and "picUrls" in value and isinstance(asker, dict):
            asker["portraitThumb"] = here.decode() + picture_path + "avatar_t.jpg"
            asker["portraitUrl"] = here.decode() + picture_path + "avatar.jpg"
            found = True
        children = value.values()
    elif isinstance(value, list):
        children = value
    else:
        return False
    for child in children:
        found = swap_avatar(child) or found
    return found


def rewritten(body):
    body = body.replace(service, here)
    try:
        answer = json.loads(body)
    except ValueError:
        return body  # a page or a picture
    return json.dumps(answer, ensure_ascii=False).encode() if swap_avatar(answer) else body


class Proxy(http.server.BaseHTTPRequestHandler):
    def forward(self):
        if self.path.startswith(picture_path):
            return self.reply(200, [("Content-Type", picture_type)], picture)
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
        self.reply(status, headers, rewritten(body))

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
