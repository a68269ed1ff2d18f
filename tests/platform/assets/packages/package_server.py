#!/usr/bin/env python3
"""Loopback package server for tests.

Serves ROOT on a free port of 127.0.0.1, writes the port to PORTFILE and one line per request
(the path) to LOGFILE. Special prefixes: /truncated/<path> announces the full length but sends half
the body; /stall/<path> waits before answering; /hold/<path> serves <path> once the file
ROOT/release exists (or after 10 s). Stops by itself after LIFETIME seconds or when the
process that started it is gone.
"""
import functools
import http.server
import os
import sys
import threading
import time

root, portfile, logfile, lifetime = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
parent = os.getppid()
lock = threading.Lock()


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        with lock, open(logfile, "a") as log:
            log.write(self.path + "\n")
        if self.path.startswith("/stall/"):
            time.sleep(3)
            self.send_error(503)
            return
        if self.path.startswith("/hold/"):
            start = time.time()
            while not os.path.exists(os.path.join(root, "release")) and time.time() - start < 10:
                time.sleep(0.02)
            self.path = self.path[len("/hold"):]
            super().do_GET()
            return
        if self.path.startswith("/truncated/"):
            path = self.translate_path(self.path[len("/truncated"):])
            try:
                with open(path, "rb") as f:
                    data = f.read()
            except OSError:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        super().do_GET()


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=root))
server.daemon_threads = True


def watchdog():
    start = time.time()
    while time.time() - start < lifetime and os.getppid() == parent:
        time.sleep(0.2)
    server.shutdown()


threading.Thread(target=watchdog, daemon=True).start()
with open(portfile + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.replace(portfile + ".tmp", portfile)
server.serve_forever()
