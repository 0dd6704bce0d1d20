#!/usr/bin/python3
"""Playlists that ondrill-cli writes, read back by a real playlist reader.

Usage: read_playlists.py ONDRILL_CLI

Makes a tree with spaces and non-ASCII names, writes plain M3U, extended M3U,
PLS and XSPF playlists per folder and consolidated, and has totem-pl-parser
read each one: every entry must name an existing file, and the titles it
reports must be the ones written; every XSPF file must be well-formed XML
(xmllint) and read by VLC too, where it is installed, to the same files and
titles. Exits 77 (skipped) when the reader is missing.
"""
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request
import xml.etree.ElementTree as ElementTree

try:
    import gi

    gi.require_version("TotemPlParser", "1.0")
    from gi.repository import Gio, TotemPlParser
except (ImportError, ValueError) as error:
    print(f"totem-pl-parser is not available: {error}")
    sys.exit(77)

FRAME = b"\xff\xfb\x90\x00" + bytes(413)  # MPEG-1 Layer III, 128 kbit/s, 44.1 kHz


def id3v23(frames):
    body = b""
    for ident, text in frames:
        content = b"\x00" + text.encode("latin-1")  # declared ISO-8859-1
        body += ident.encode() + struct.pack(">I", len(content)) + b"\x00\x00" + content
    size = len(body)
    syncsafe = bytes([(size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F, size & 0x7F])
    return b"ID3\x03\x00\x00" + syncsafe + body


def id3v1(title, artist):
    def field(text, width):
        return text.encode("latin-1")[:width].ljust(width, b"\x00")

    return b"TAG" + field(title, 30) + field(artist, 30) + field("", 30) + field("", 4) + field("", 30) + b"\xff"


# Songs below the music folder, with the title each one's tags give.
SONGS = {
    "Bänd Ä/Disc 1/01 Tëst one.mp3": (id3v23([("TIT2", "Café Crème"), ("TPE1", "Bänd Ä")]), b"", "Café Crème"),
    "Bänd Ä/Disc 1/02 two.mp3": (b"", id3v1("Grüße", "Bänd Ä"), "Grüße"),
    "Other Stuff/sub dir/x y.mp3": (id3v23([("TIT2", "Plain")]), b"", "Plain"),
    "Other Stuff/sub dir/ñame.mp3": (b"", b"", None),  # no tags: the placeholder
    # Characters a URI must encode, and a title XML must escape.
    "Other Stuff/50% #1? & more.mp3": (id3v23([("TIT2", "Tom & <Jerry>")]), b"", "Tom & <Jerry>"),
}

# Files of the formats read through TagLib or by their Ogg pages, made by ffmpeg
# where it is installed: (codec, title).
ENCODED = {
    "Other Stuff/sub dir/Ünder.opus": ("libopus", "Öpus Song"),
    "Bänd Ä/Disc 1/03 flac.oga": ("flac", "Flac in Ogg"),
}
if shutil.which("ffmpeg") is None:
    print("ffmpeg is not installed: only MP3 files are read back")
    ENCODED = {}
TITLES = {**{song: title for song, (_, _, title) in SONGS.items()},
          **{song: title for song, (_, title) in ENCODED.items()}}


def make_tree(music):
    for relative, (head, tail, _) in SONGS.items():
        path = os.path.join(music, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(head + FRAME * 100 + tail)
    for relative, (codec, title) in ENCODED.items():
        path = os.path.join(music, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                        "sine=frequency=440:duration=2", "-c:a", codec, "-f", "ogg",
                        "-metadata", "title=" + title, "-metadata", "artist=Bänd Ä", path],
                       check=True, stdin=subprocess.DEVNULL)


def read_playlist(path):
    """The entries totem-pl-parser finds: (file path, metadata)."""
    parser = TotemPlParser.Parser()
    found = []

    def on_entry(_parser, uri, metadata):
        found.append((uri, {key: metadata[key] for key in metadata}))

    parser.connect("entry-parsed", on_entry)
    result = parser.parse(Gio.File.new_for_path(path).get_uri(), False)
    if result != TotemPlParser.ParserResult.SUCCESS:
        raise AssertionError(f"{path}: the reader gave {result}")
    entries = []
    for uri, metadata in found:
        local = uri if uri.startswith("/") else Gio.File.new_for_uri(uri).get_path()
        entries.append((local, metadata))
    return entries


def vlc_entries(playlist):
    """The entries VLC finds once it opens the playlist: (file path, name)."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    command = ["cvlc", "-I", "http", "--http-password", "p", "--http-host", "127.0.0.1",
               "--http-port", str(port), "--no-audio", "--no-video", "--start-paused", playlist]
    if os.geteuid() == 0:  # VLC refuses to run as root
        command = ["runuser", "-u", "nobody", "--", "env", "HOME=/tmp"] + command
    vlc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    auth = {"Authorization": "Basic " + base64.b64encode(b":p").decode()}

    def get(request):
        url = f"http://127.0.0.1:{port}/requests/{request}"
        with urllib.request.urlopen(urllib.request.Request(url, headers=auth), timeout=2) as reply:
            return json.load(reply)

    try:
        last = None
        for _ in range(100):
            time.sleep(0.2)
            try:
                tree = get("playlist.json")
            except OSError:
                continue
            leaves = []

            def walk(node):
                for child in node.get("children", []):
                    if "uri" in child and not child["uri"].endswith(".xspf"):
                        path = urllib.parse.unquote(urllib.parse.urlparse(child["uri"]).path)
                        leaves.append((path, child["name"]))
                    walk(child)

            walk(tree["children"][0])
            if leaves and leaves == last:
                return leaves
            last = leaves
            if not leaves:  # a playlist is opened when played
                get("status.json?command=pl_play")
        raise AssertionError(f"{playlist}: VLC listed no entries")
    finally:
        vlc.terminate()
        vlc.wait()


def written_titles(path, form):
    """The titles as the playlist's own lines hold them, in order."""
    with open(path, "rb") as source:
        data = source.read()
    data.decode("utf-8")  # the whole playlist is UTF-8 text
    if form == "xspf":
        namespace = "{http://xspf.org/ns/0/}"
        return [track.findtext(namespace + "title")
                for track in ElementTree.fromstring(data).iter(namespace + "track")]
    lines = data.split(b"\r\n")
    if form == "m3u":
        return [line.split(b",", 1)[1].decode() for line in lines if line.startswith(b"#EXTINF:")]
    return [line.split(b"=", 1)[1].decode() for line in lines if line.startswith(b"Title")]


# Songs in the folder of more than one batch of cache rows (2048).
MANY = 2100

# A relative XSPF location is a URI reference, where "%", "#" and "?" must be
# encoded; this reader resolves it as a plain path instead, so it misses
# names holding them (a URI reader would miss them unencoded).
URI_SYNTAX_NAME = "50% #1? & more"


def check(playlist, form, expected_files, failures, music=None, relative=False):
    if form == "xspf" and shutil.which("cvlc"):
        seen = vlc_entries(playlist)
        if sorted(p for p, _ in seen) != sorted(expected_files):
            failures.append(f"{playlist}: VLC read {[p for p, _ in seen]}")
        titles = [t for t in written_titles(playlist, form)]
        if [name for _, name in seen] != titles:
            failures.append(f"{playlist}: VLC saw titles {[n for _, n in seen]}, "
                            f"the file holds {titles}")
    entries = read_playlist(playlist)
    base = os.path.dirname(playlist)
    paths = [os.path.normpath(os.path.join(base, p)) for p, _ in entries]
    titles_kept = None
    if form == "xspf" and relative:
        kept = [i for i, p in enumerate(paths) if "50%25" not in p]
        titles_kept = kept
        paths = [paths[i] for i in kept]
        entries = [entries[i] for i in kept]
        expected_files = [f for f in expected_files if URI_SYNTAX_NAME not in f]
    for path in paths:
        if not os.path.isfile(path):
            failures.append(f"{playlist}: entry {path} names no file")
    if sorted(paths) != sorted(expected_files):
        failures.append(f"{playlist}: entries {paths}, expected {sorted(expected_files)}")
    if form == "xspf" and shutil.which("xmllint"):
        lint = subprocess.run(["xmllint", "--noout", playlist], capture_output=True)
        if lint.returncode != 0:
            failures.append(f"{playlist}: not well-formed: {lint.stderr.decode(errors='replace')}")
    if form == "plain":
        return
    titles = written_titles(playlist, form)
    if titles_kept is not None:
        titles = [titles[i] for i in titles_kept]
    seen = [metadata.get("title") for _, metadata in entries]
    if seen != titles:
        failures.append(f"{playlist}: the reader saw titles {seen}, the file holds {titles}")
    for path, title in zip(paths, titles):
        relative = os.path.relpath(path, music or MUSIC)
        tag_title = TITLES[relative]
        if tag_title is not None and tag_title not in title:
            failures.append(f"{playlist}: title {title!r} lacks {tag_title!r}")


def run(cli, args, cwd, env=None):
    formats = ["--formats", "mp3,ogg,opus"]
    result = subprocess.run([cli, "--no-settings", "--quiet"] + formats + args, cwd=cwd,
                            capture_output=True, env=env)
    if result.returncode != 0:
        raise AssertionError(f"ondrill-cli {args} failed: {result.stderr.decode(errors='replace')}")


def main():
    global MUSIC
    cli = os.path.abspath(sys.argv[1])
    work = work_before = tempfile.mkdtemp(prefix="ondrill-players-")
    os.chmod(work, 0o755)  # VLC runs as another user where this is root
    failures = []
    try:
        MUSIC = os.path.join(work, "Mü sik")
        make_tree(MUSIC)
        all_songs = [os.path.join(MUSIC, s) for s in TITLES]
        folders = {}
        for song in all_songs:
            folders.setdefault(os.path.dirname(song), []).append(song)
        for form, ext in (("plain", ".m3u"), ("m3u", ".m3u"), ("pls", ".pls"), ("xspf", ".xspf")):
            fields = ["--fields", "artist,song"]
            run(cli, ["--form", form] + fields + [MUSIC], work)
            for folder, songs in folders.items():
                check(os.path.join(folder, os.path.basename(folder) + ext), form, songs, failures)
            lists = os.path.join(work, "lists " + form)
            os.makedirs(lists)
            run(cli, ["--form", form, "--into", lists] + fields + [MUSIC], work)
            for folder, songs in folders.items():
                check(os.path.join(lists, os.path.basename(folder) + ext), form, songs, failures)
            name = os.path.join(work, "Äll " + form + ext)
            run(cli, ["--form", form, "--consolidated", name] + fields + [MUSIC], work)
            check(name, form, all_songs, failures)

        # More songs in one folder than the track cache stores at once: the
        # first run hands its rows to a thread of their own, a batch at a time,
        # and the second run's titles come from those rows. Each must still be
        # its own file's. Older than the cache's three seconds, or no row is kept.
        many = os.path.join(work, "Mäny")
        os.makedirs(os.path.join(many, "Many"))
        many_songs = []
        for number in range(MANY):
            relative = os.path.join("Many", f"{number:04d}.mp3")
            path = os.path.join(many, relative)
            with open(path, "wb") as out:
                out.write(id3v23([("TIT2", f"Many {number:04d}")]) + FRAME * 4)
            os.utime(path, (time.time() - 60, time.time() - 60))
            TITLES[relative] = f"Many {number:04d}"
            many_songs.append(path)
        env = dict(os.environ, XDG_CACHE_HOME=os.path.join(work, "many cache"))
        many_list = os.path.join(many, "Many", "Many.m3u")
        for _ in range(2):
            run(cli, ["--form", "m3u", "--fields", "song", many], work, env)
            check(many_list, "m3u", many_songs, failures, music=many)

        # Paths relative to each playlist: written, then the whole tree (music and
        # playlists) moves elsewhere, and every entry is read from there.
        written = []
        for form, ext in (("plain", ".m3u8"), ("m3u", ".m3u8"), ("pls", ".pls"), ("xspf", ".xspf")):
            options = ["--form", form, "--path", "relative", "--m3u8", "--fields", "song"]
            run(cli, options + [MUSIC], work)
            for folder, songs in folders.items():
                written.append((os.path.join(folder, os.path.basename(folder) + ext), form, songs))
            lists = os.path.join(work, "relative " + form, "deeper")
            os.makedirs(lists)
            run(cli, options + ["--into", lists, MUSIC], work)
            for folder, songs in folders.items():
                written.append((os.path.join(lists, os.path.basename(folder) + ext), form, songs))
            name = os.path.join(MUSIC, "Bänd Ä", "Äll relative " + form + ext)
            run(cli, options + ["--consolidated", name, MUSIC], work)
            written.append((name, form, all_songs))
        moved = work + " möved"
        os.rename(work, moved)
        work = moved
        here = lambda path: moved + path[len(work_before):]
        for playlist, form, songs in written:
            with open(here(playlist), "rb") as source:
                if work_before.encode() in source.read():
                    failures.append(f"{playlist}: holds a full path")
            check(here(playlist), form, [here(song) for song in songs], failures,
                  music=here(MUSIC), relative=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print(failure)
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
