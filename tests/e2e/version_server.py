#!/usr/bin/env python3
"""A stand-in for the vendor's web server in the update-check tests.

    version_server.py FOLDER PORT_FILE REQUEST_LOG

Listens on 127.0.0.1 on a port the system picks and writes that number into PORT_FILE once
it accepts connections. GET /NAME answers with the bytes of FOLDER/NAME, with the status in
FOLDER/NAME.status (200 when missing) after waiting the seconds in FOLDER/NAME.delay (none
when missing); a name without a file gets the server's own 404 page. Every request is
appended to REQUEST_LOG as "GET /NAME" on a line of its own, before it is answered.
"""
import http.server
import os
import sys
import time


def read_text(path, default):
    try:
        with open(path, encoding="ascii") as f:
            return f.read().strip()
    except OSError:
        return default


class Handler(http.server.BaseHTTPRequestHandler):
    folder = "."
    log_path = "requests.log"

    def do_GET(self):
        with open(self.log_path, "a", encoding="ascii") as log:
            log.write("GET %s\n" % self.path)
        name = os.path.basename(self.path.split("?", 1)[0])
        body_path = os.path.join(self.folder, name)
        if not name or not os.path.isfile(body_path):
            self.send_error(404)
            return
        delay = float(read_text(body_path + ".delay", "0"))
        if delay > 0:
            time.sleep(delay)
        status = int(read_text(body_path + ".status", "200"))
        with open(body_path, "rb") as f:
            body = f.read()
        self.send_response(status)
        kind = "text/html" if name.endswith(".html") else "text/plain"
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        pass


def main():
    folder, port_file, log_path = sys.argv[1:4]
    Handler.folder = folder
    Handler.log_path = log_path
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    with open(port_file + ".part", "w", encoding="ascii") as f:
        f.write(str(server.server_address[1]))
    os.replace(port_file + ".part", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
