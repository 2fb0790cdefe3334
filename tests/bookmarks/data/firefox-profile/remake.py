#!/usr/bin/env python3
"""Remakes the files of this folder with Firefox itself (see README.md).

    tests/bookmarks/data/firefox-profile/remake.py [ZELK_CONVERT] [FIREFOX]

ZELK_CONVERT is the built zelk-convert (default: build/cli/zelk-convert of the
checkout), FIREFOX the browser to run (default: firefox-esr). Nothing but the
Python standard library, the two programs and a free local port are needed.

1. The source: Firefox's own export of a real profile (../firefox/bookmarks.html)
   with what that profile lacked added: tags, a keyword, a remembered character
   set, descriptions, icons (ICON data with and without ICON_URI), a control
   character in a title, and a folder of three pages of a local server.
2. zelk-convert reads it and exports it: zelk-export.html.
3. A fresh Firefox profile imports zelk-export.html at its first start, as a
   profile's bookmarks.html is imported (browser.places.importBookmarksHTML).
4. Firefox, driven through its Marionette port, opens the three local pages
   (it stores their icons), then writes a bookmark backup (.jsonlz4), and on
   quitting exports its bookmarks to bookmarks.html
   (browser.bookmarks.autoExportHTML).
5. places.sqlite and favicons.sqlite are checkpointed, put back into the
   rollback-journal mode and vacuumed with small pages, so that they are
   small; their rows stay as Firefox wrote them.
"""

import base64
import http.server
import json
import os
import shutil
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", "..", ".."))
# The local server's port: fixed, since the pages' addresses are part of the
# fixture.
PORT = 47231
MARIONETTE_PORT = 47232


def png(width, rgb):
    """A width x width PNG of one colour."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(width))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, width, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def data_url(image):
    return "data:image/png;base64," + base64.b64encode(image).decode()


BLUE16 = png(16, (0, 0, 255))
ORANGE16 = png(16, (255, 128, 0))
RED16 = png(16, (255, 0, 0))
RED32 = png(32, (200, 0, 0))
GREEN16 = png(16, (0, 160, 0))

# The local pages: one with two icons of its own, one whose site has a root
# icon (/favicon.ico), one of another host without any icon.
PAGES = {
    "/icons.html": b'<!DOCTYPE html><html><head><meta charset="utf-8"><title>Icons</title>'
                   b'<link rel="icon" sizes="16x16" href="/red16.png">'
                   b'<link rel="icon" sizes="32x32" href="/red32.png"></head><body>icons</body></html>',
    "/root-icon.html": b'<!DOCTYPE html><html><head><meta charset="utf-8"><title>Root</title></head>'
                       b'<body>root icon</body></html>',
    "/no-icon.html": b'<!DOCTYPE html><html><head><meta charset="utf-8"><title>None</title></head>'
                     b'<body>no icon</body></html>',
}
IMAGES = {"/red16.png": RED16, "/red32.png": RED32}
LOCAL = [f"http://127.0.0.1:{PORT}/icons.html", f"http://127.0.0.1:{PORT}/root-icon.html",
         f"http://localhost:{PORT}/no-icon.html"]


class Pages(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        host = self.headers.get("Host", "")
        body, kind = None, None
        if self.path in PAGES:
            body, kind = PAGES[self.path], "text/html; charset=utf-8"
        elif self.path in IMAGES:
            body, kind = IMAGES[self.path], "image/png"
        elif self.path == "/favicon.ico" and host.startswith("127.0.0.1"):
            body, kind = GREEN16, "image/png"
        if body is None:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def replace_once(text, old, new):
    if text.count(old) != 1:
        sys.exit(f"not found once in the source: {old!r}")
    return text.replace(old, new)


def source_file():
    """Firefox's export of the real profile with the details added."""
    with open(os.path.join(HERE, "..", "firefox", "bookmarks.html"), encoding="utf-8") as f:
        html = f.read()
    # Tags, a keyword and a character set; a description.
    html = replace_once(
        html, '<A HREF="https://example.jp/menu?a=1&amp;b=2" ADD_DATE="1797500236" LAST_MODIFIED="1797500236">',
        '<A HREF="https://example.jp/menu?a=1&amp;b=2" ADD_DATE="1797500236" LAST_MODIFIED="1797500236"'
        ' SHORTCUTURL="menu" LAST_CHARSET="Shift_JIS" TAGS="news,日本">')
    html = replace_once(html, ">メニュー直下 Menu top</A>\n", ">メニュー直下 Menu top</A>\n<DD>メニューの説明 &amp; more\n")
    # A control character in a title.
    html = replace_once(html, ">Same URL A</A>", ">ctrl\x01x</A>")
    # Icons: one with its address, one with the data alone.
    html = replace_once(
        html, '<A HREF="https://example.jp/toolbar" ADD_DATE="1797500237" LAST_MODIFIED="1797500237">',
        '<A HREF="https://example.jp/toolbar" ADD_DATE="1797500237" LAST_MODIFIED="1797500237"'
        f' ICON_URI="https://example.jp/toolbar/icon.png" ICON="{data_url(BLUE16)}" TAGS="toolbar">')
    html = replace_once(
        html, '<A HREF="https://example.jp/tagfolder" ADD_DATE="1797500237" LAST_MODIFIED="1797500237">',
        '<A HREF="https://example.jp/tagfolder" ADD_DATE="1797500237" LAST_MODIFIED="1797500237"'
        f' ICON="{data_url(ORANGE16)}" SHORTCUTURL="tf">')
    # A folder's description.
    html = replace_once(html, ">空フォルダ</H3>\n", ">空フォルダ</H3>\n<DD>中身のないフォルダ\n")
    # The local pages, in a folder at the end of the menu.
    local = "".join(f'        <DT><A HREF="{url}" ADD_DATE="1797500300" LAST_MODIFIED="1797500300">{title}</A>\n'
                    for url, title in zip(LOCAL, ["アイコン二つ Icons", "サイトのアイコン Root", "アイコンなし None"]))
    html = replace_once(html, "\n    <DT><H3 ADD_DATE=\"1797500230\" LAST_MODIFIED=\"1797500237\" PERSONAL_TOOLBAR_FOLDER",
                        '\n    <DT><H3 ADD_DATE="1797500300" LAST_MODIFIED="1797500300">ローカル Local</H3>\n'
                        "    <DL><p>\n" + local + "    </DL><p>"
                        "\n    <DT><H3 ADD_DATE=\"1797500230\" LAST_MODIFIED=\"1797500237\" PERSONAL_TOOLBAR_FOLDER")
    return html


class Marionette:
    """Firefox's remote protocol: length-prefixed JSON, [0, id, command, params]."""

    def __init__(self, port, deadline):
        while True:
            try:
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=120)
                break
            except OSError:
                if time.time() > deadline:
                    raise
                time.sleep(0.5)
        self.buffer = b""
        self.next_id = 0
        self.read()  # the greeting

    def read(self):
        while b":" not in self.buffer:
            self.buffer += self.sock.recv(65536)
        length, rest = self.buffer.split(b":", 1)
        while len(rest) < int(length):
            rest += self.sock.recv(65536)
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def send(self, command, params=None):
        self.next_id += 1
        body = json.dumps([0, self.next_id, command, params or {}]).encode()
        self.sock.sendall(str(len(body)).encode() + b":" + body)
        reply = self.read()
        if reply[2]:
            raise RuntimeError(f"{command}: {reply[2]}")
        return reply[3]

    def chrome(self, script, args=None):
        """Runs an async function body in the browser's own context; its result."""
        wrapped = ("const done = arguments[arguments.length - 1];"
                   f"(async () => {{ {script} }})().then(done, e => done('error: ' + e));")
        result = self.send("WebDriver:ExecuteAsyncScript", {"script": wrapped, "args": args or [],
                                                             "scriptTimeout": 120000})["value"]
        if isinstance(result, str) and result.startswith("error: "):
            raise RuntimeError(result)
        return result


def wait_for(what, check, seconds=120):
    deadline = time.time() + seconds
    while not check():
        if time.time() > deadline:
            sys.exit(f"Firefox did not {what}")
        time.sleep(0.5)


def compact(path):
    """Checkpoints the log into the database and rewrites it small."""
    db = sqlite3.connect(path)
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    db.execute("PRAGMA journal_mode=DELETE")
    db.execute("PRAGMA page_size=1024")
    db.execute("VACUUM")
    db.close()


def main():
    zelk = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "cli", "zelk-convert")
    firefox = sys.argv[2] if len(sys.argv) > 2 else "firefox-esr"
    work = tempfile.mkdtemp(prefix="zelk-firefox-")
    try:
        source = os.path.join(work, "source.html")
        with open(source, "w", encoding="utf-8") as f:
            f.write(source_file())
        export = os.path.join(HERE, "zelk-export.html")
        subprocess.run([zelk, "--bookmarks", source, "--export-bookmarks", export], check=True)
        with open(export, encoding="utf-8") as f:
            links = f.read().count("<DT><A ")

        profile = os.path.join(work, "profile")
        os.mkdir(profile)
        shutil.copy(export, os.path.join(profile, "bookmarks.html"))
        prefs = {
            "browser.places.importBookmarksHTML": True,
            "browser.bookmarks.file": os.path.join(profile, "bookmarks.html"),
            "browser.bookmarks.autoExportHTML": True,
            "marionette.port": MARIONETTE_PORT,
            "browser.shell.checkDefaultBrowser": False,
            "browser.startup.homepage_override.mstone": "ignore",
            "datareporting.policy.dataSubmissionEnabled": False,
            "toolkit.telemetry.reportingpolicy.firstRun": False,
            "app.update.enabled": False,
            "app.normandy.enabled": False,
            "browser.safebrowsing.update.enabled": False,
            "network.proxy.type": 0,
        }
        with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as f:
            for name, value in prefs.items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")

        server = http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Pages)
        threading.Thread(target=server.serve_forever, daemon=True).start()

        browser = subprocess.Popen([firefox, "--headless", "--no-remote", "--marionette",
                                    "--remote-allow-system-access", "--profile", profile],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            remote = Marionette(MARIONETTE_PORT, time.time() + 120)
            remote.send("WebDriver:NewSession", {"capabilities": {}})
            remote.send("Marionette:SetContext", {"value": "chrome"})
            count_links = ("const db = await PlacesUtils.promiseDBConnection();"
                           "const rows = await db.execute(`SELECT count(*) AS n FROM moz_bookmarks b"
                           " JOIN moz_places p ON p.id = b.fk WHERE b.type = 1 AND b.parent NOT IN"
                           " (SELECT t.id FROM moz_bookmarks t JOIN moz_bookmarks r ON r.id = t.parent"
                           " WHERE r.guid = 'tags________')`);"
                           "return rows[0].getResultByName('n');")
            wait_for("import the export", lambda: remote.chrome(count_links) == links)
            # The local pages, opened in a tab one after the other; a page's
            # icon is stored once Firefox has loaded it (the page without one
            # first, so that the later waits cover its request for one).
            has_icon = ("const f = await PlacesUtils.favicons.getFaviconForPage(Services.io.newURI(arguments[0]));"
                        "return !!f;")
            for url in reversed(LOCAL):
                remote.send("Marionette:SetContext", {"value": "content"})
                remote.send("WebDriver:Navigate", {"url": url})
                remote.send("Marionette:SetContext", {"value": "chrome"})
                if url != LOCAL[2]:
                    wait_for(f"store the icon of {url}", lambda: remote.chrome(has_icon, [url]))
            # The icons imported with the bookmarks are in the store too.
            for url in ["https://example.jp/toolbar", "https://example.jp/tagfolder"]:
                wait_for(f"store the icon of {url}", lambda: remote.chrome(has_icon, [url]))
            remote.chrome("const { PlacesBackups } = ChromeUtils.importESModule("
                          "'resource://gre/modules/PlacesBackups.sys.mjs');"
                          "await PlacesBackups.create(undefined, true); return true;")
            remote.send("Marionette:Quit", {"flags": ["eAttemptQuit"]})
        except BaseException:
            browser.kill()
            raise
        finally:
            server.shutdown()
        try:
            browser.wait(timeout=120)
        except subprocess.TimeoutExpired:
            browser.kill()
            sys.exit("Firefox did not quit")

        for name in ["places.sqlite", "favicons.sqlite"]:
            compact(os.path.join(profile, name))
            shutil.copy(os.path.join(profile, name), os.path.join(HERE, name))
        shutil.copy(os.path.join(profile, "bookmarks.html"), os.path.join(HERE, "bookmarks.html"))
        backups = sorted(name for name in os.listdir(os.path.join(profile, "bookmarkbackups"))
                         if name.endswith(".jsonlz4"))
        if not backups:
            sys.exit("Firefox wrote no backup")
        shutil.rmtree(os.path.join(HERE, "bookmarkbackups"), ignore_errors=True)
        os.mkdir(os.path.join(HERE, "bookmarkbackups"))
        shutil.copy(os.path.join(profile, "bookmarkbackups", backups[-1]),
                    os.path.join(HERE, "bookmarkbackups", "bookmarks.jsonlz4"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
