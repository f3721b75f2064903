#!/usr/bin/env python3
"""Peak resident size of `tamblix-cli update` against servers that send too much.

bomb-update-peak.py BUILD_FOLDER: BUILD_FOLDER holds the demo product (demo/), its
key (demo-keys/private.pem) and the publisher's tool (tools/tamblix-publisher). The
demo's edition is published anew with its update address on a loopback server
that announces the next edition from one mirror, which answers with:

  bomb      a container whose size field says 511999999 bytes and whose stream
            inflates to 1 GiB of zeros (about 1 MB over the wire);
  unsized   a body of 500000000 zeros without a declared length;
  sized     the same body with its length declared;
  small     a damaged container of 12 bytes: the program's own peak, for scale.

For each, one update runs in a process of its own; it prints the peak resident
size (the kernel's maxrss of that process), the exit code and the start of the
failure text. The definitions limit is 512000000 bytes (488.3 MiB): a peak near
it plus a few megabytes is what the program may take; figures are not asserted.
"""
import http.server
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import zlib

LIMIT = 512000000
BODY = 500000000
BLOCK = 1 << 20


def bomb_container():
    packer = zlib.compressobj(9)
    zeros = bytes(BLOCK)
    stream = b"".join(packer.compress(zeros) for _ in range(1024)) + packer.flush()
    return struct.pack("<I", LIMIT - 1) + stream


class Site:
    def __init__(self):
        self.description = b""
        self.bomb = bomb_container()


def handler_for(site):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def log_message(self, *args):
            pass

        def _answer(self, body, length=True):
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            if length:
                self.send_header("Content-Length", str(len(body) if isinstance(body, bytes) else BODY))
            self.end_headers()
            if isinstance(body, bytes):
                self.wfile.write(body)
                return
            zeros = bytes(BLOCK)
            for sent in range(0, BODY, BLOCK):
                self.wfile.write(zeros[:min(BLOCK, BODY - sent)])

        def do_GET(self):
            try:
                if self.path.endswith("/update.xml"):
                    self._answer(site.description)
                elif self.path.endswith("-sig.xml"):
                    self._answer(b"<signature/>")
                elif self.path.startswith("/bomb/"):
                    self._answer(site.bomb)
                elif self.path.startswith("/unsized/"):
                    self._answer(None, length=False)
                elif self.path.startswith("/sized/"):
                    self._answer(None)
                elif self.path.startswith("/small/"):
                    self._answer(struct.pack("<I", 100) + b"damaged!")
                else:
                    self.send_error(404)
            except (BrokenPipeError, ConnectionResetError):
                pass  # the updater stopped reading

    return Handler


def description(counter, url):
    return ("<tamblix-update><derivate-product-info><update-counter>%d</update-counter><items>"
            "<item type=\"tamblix-definition\" size=\"1000\"><url>%s</url></item>"
            "</items></derivate-product-info></tamblix-update>" % (counter, url)).encode()


def main():
    build = sys.argv[1]
    demo = os.path.join(build, "demo")
    publisher = os.path.join(build, "tools", "tamblix-publisher")
    key = os.path.join(build, "demo-keys", "private.pem")
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "demo", "definitions.xml")
    work = tempfile.mkdtemp(prefix="bomb-update-")
    try:
        site = Site()
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler_for(site))
        server.daemon_threads = True
        threading.Thread(target=server.serve_forever, daemon=True).start()
        base = "http://127.0.0.1:%d" % server.server_address[1]

        text = open(source, encoding="utf-8").read()
        text = re.sub(r"<tamblix-update-url>[^<]*</tamblix-update-url>",
                      "<tamblix-update-url>%s/update.xml</tamblix-update-url>" % base, text)
        counter = int(re.search(r"<update-counter>(\d+)</update-counter>", text).group(1))
        with open(os.path.join(work, "old.xml"), "w", encoding="utf-8") as out:
            out.write(text)
        product = os.path.join(work, "product")
        shutil.copytree(demo, product, symlinks=True)
        subprocess.run([publisher, "release", key, os.path.join(work, "old.xml"), os.path.join(product, "system"),
                        "--url", base], check=True, stdout=subprocess.DEVNULL)
        env = dict(os.environ, WINEPREFIX=os.path.join(product, "prefix"))
        cli = os.path.join(product, "tamblix-cli")

        print("%-8s %12s %6s  %s" % ("case", "peak MiB", "exit", "failure"))
        for case in ("small", "bomb", "unsized", "sized"):
            site.description = description(counter + 1, "%s/%s/definitions.xml.tam" % (base, case))
            with tempfile.TemporaryFile() as output:
                process = subprocess.Popen([cli, "update", "--json"], env=env, stdout=output,
                                           stderr=subprocess.DEVNULL)
                _, status, usage = os.wait4(process.pid, 0)
                process.returncode = os.waitstatus_to_exitcode(status)
                output.seek(0)
                report = output.read().decode("utf-8", "replace")
            try:
                failure = json.loads(report).get("error") or ""
            except ValueError:
                failure = report
            failure = " / ".join(failure.split("\n")[:2])[:100]
            print("%-8s %12.1f %6d  %s" % (case, usage.ru_maxrss / 1024.0, process.returncode, failure))
        server.shutdown()
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
