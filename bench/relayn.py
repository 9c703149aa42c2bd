#!/usr/bin/env python3
"""Time from the updater's start to its exit, with no update and with no maker site.

Runs the built Relayn offscreen with "/u120.1" several times: against a local update site that
answers "NoNewVersion!" (the one-second check timer included), and with SITELARK_SITE_URL empty
(no request at all). Prints the median figures. The site never announces an update, so Relayn
never stops or replaces anything.
"""
import http.server
import os
import statistics
import subprocess
import sys
import threading
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.environ.get("BUILD_DIR", os.path.join(root, "build"))
program = os.path.join(build, "relayn", "Relayn")
runs = int(sys.argv[1]) if len(sys.argv) > 1 else 9


class NoUpdate(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b"NoNewVersion!"
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def measure(site):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SITELARK_SITE_URL=site)
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run([program, "/u120.1"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=60, check=True)
        times.append(time.perf_counter() - start)
    return times


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), NoUpdate)
threading.Thread(target=server.serve_forever, daemon=True).start()
for label, site in (("no update", f"http://127.0.0.1:{server.server_port}"), ("no maker site", "")):
    times = measure(site)
    print(f"{label}: start to exit median {statistics.median(times) * 1000:.0f} ms "
          f"(min {min(times) * 1000:.0f}, max {max(times) * 1000:.0f}, {runs} runs)")
server.shutdown()
