#!/usr/bin/python3
"""A throwaway web server for the expert register tests (Python's threaded http.server).

Listens on a free loopback port and prints it on the first line of standard output.
GET /szvnevjegyzek/szakertreszlet.asp?szid=N answers from the page folder:
  N.html    the page's bytes (else a short page without an expert)
  N.type    its Content-Type header (else "text/html" without a charset)
  N.status  an HTTP status to answer instead
  N.delay   seconds to wait before answering
With --generate, identifiers divisible by 3 get a generated expert page (benchmarks).
The first answer sets a session cookie. Every request is appended to the log as one
JSON line: the identifier, the Accept, User-Agent and Cookie headers and how many
requests were being answered at that moment.

  register_server.py --pages DIR --log FILE [--generate]
"""
import argparse
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlparse, parse_qs

SHORT_PAGE = b"<html><body>Nincs ilyen szak\xe9rt\xf5.</body></html>"


def generated_page(szid):
    pad = b"<!-- " + b"x" * 3000 + b" -->"
    return (b"<html><head><title>Szak\xe9rt\xf5</title></head><body>" + pad +
            b"<p>Igazolv\xe1ny sz\xe1ma: <font size=\"3\">SZ-%d</font></p>"
            b"<p><B>&nbsp;Szak\xe9rt\xf5 %d</B></p>"
            b"<p>Lakhely: <font size=\"3\">Budapest</font></p>"
            b"<p>Szakter\xfclet: <font size=\"3\"><B>Szakk\xe9pz\xe9s</B></font></p></body></html>") % (szid, szid)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--pages", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--generate", action="store_true")
    a = p.parse_args()

    lock = threading.Lock()
    state = {"active": 0}

    def read(name, mode="rb"):
        path = os.path.join(a.pages, name)
        if not os.path.exists(path):
            return None
        with open(path, mode) as f:
            return f.read()

    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        # Headers and body go out in two writes: without this, every answer waits for
        # the client's delayed acknowledgement.
        disable_nagle_algorithm = True

        def log_message(self, *args):
            pass

        def do_GET(self):
            with lock:
                state["active"] += 1
                active = state["active"]
            try:
                self.answer(active)
            finally:
                with lock:
                    state["active"] -= 1

        def answer(self, active):
            url = urlparse(self.path)
            query = parse_qs(url.query)
            szid = int(query.get("szid", ["0"])[0])
            entry = {"path": url.path, "szid": szid, "accept": self.headers.get("Accept"),
                     "agent": self.headers.get("User-Agent"), "cookie": self.headers.get("Cookie"),
                     "active": active}
            with lock:
                with open(a.log, "a") as f:
                    f.write(json.dumps(entry) + "\n")
            delay = read("%d.delay" % szid, "r")
            if delay:
                time.sleep(float(delay))
            status = read("%d.status" % szid, "r")
            if status:
                self.send_response(int(status))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            body = read("%d.html" % szid)
            if body is None:
                body = generated_page(szid) if a.generate and szid % 3 == 0 else SHORT_PAGE
            ctype = read("%d.type" % szid, "r") or "text/html"
            self.send_response(200)
            self.send_header("Content-Type", ctype.strip())
            self.send_header("Content-Length", str(len(body)))
            if not self.headers.get("Cookie"):
                self.send_header("Set-Cookie", "ASPSESSIONIDZRV=abc123; path=/")
            self.end_headers()
            self.wfile.write(body)

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
