#!/usr/bin/python3
"""Playlists for a music server, resolved by the server itself.

Usage: mpd_playlists.py ONDRILL_CLI

Starts a private music server with a music folder and a playlist folder of
its own, writes plain and extended M3U playlists into the playlist folder
with entries relative to the music folder, and has the server list each one:
every entry must be a song of its database (a title it read from the tags).
Exits 77 (skipped) when the server or its client is missing.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

FRAME = b"\xff\xfb\x90\x00" + bytes(413)  # MPEG-1 Layer III, 128 kbit/s, 44.1 kHz


def id3v23(title):
    content = b"\x00" + title.encode("latin-1")
    body = b"TIT2" + struct.pack(">I", len(content)) + b"\x00\x00" + content
    size = len(body)
    syncsafe = bytes([(size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F, size & 0x7F])
    return b"ID3\x03\x00\x00" + syncsafe + body


SONGS = {
    "Bänd Ä/Alböm/01 one.mp3": "Öne",
    "Bänd Ä/Alböm/02 two.mp3": "Two",
    "Other/Live Set/x y.mp3": "Xy",
}


def main():
    cli = os.path.abspath(sys.argv[1])
    if not shutil.which("mpd") or not shutil.which("mpc"):
        print("mpd or mpc is not installed")
        return 77
    work = tempfile.mkdtemp(prefix="ondrill-mpd-")
    server = None
    failures = []
    try:
        music = os.path.join(work, "music")
        lists = os.path.join(work, "playlists")
        os.makedirs(lists)
        for relative, title in SONGS.items():
            path = os.path.join(music, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                out.write(id3v23(title) + FRAME * 100)
        socket = os.path.join(work, "socket")
        config = os.path.join(work, "mpd.conf")
        with open(config, "w") as out:
            out.write(f'music_directory "{music}"\nplaylist_directory "{lists}"\n'
                      f'db_file "{work}/db"\nstate_file "{work}/state"\n'
                      f'pid_file "{work}/pid"\nlog_file "{work}/log"\n'
                      f'bind_to_address "{socket}"\nauto_update "no"\n'
                      'audio_output {\n type "null"\n name "none"\n}\n')
        server = subprocess.Popen(["mpd", "--no-daemon", config], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        mpc = lambda *args: subprocess.run(["mpc", "--host", socket] + list(args),
                                           capture_output=True, text=True)
        for _ in range(100):
            if os.path.exists(socket) and mpc("status").returncode == 0:
                break
            time.sleep(0.1)
        else:
            raise AssertionError("the music server did not start")
        if mpc("--wait", "update").returncode != 0:
            raise AssertionError("the music server's update failed")
        titles = sorted(SONGS.values())
        for form in ("plain", "m3u"):
            for old in os.listdir(lists):
                os.remove(os.path.join(lists, old))
            run = subprocess.run([cli, "--no-settings", "--quiet", "--no-cache", "--form", form,
                                  "--into", lists, "--relative-to", music, music],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                raise AssertionError(f"ondrill-cli failed: {run.stderr}")
            names = sorted(mpc("lsplaylists").stdout.split("\n")[:-1])
            if names != ["Alböm", "Live Set"]:
                failures.append(f"{form}: the server lists playlists {names}")
            seen = []
            for name in names:
                listed = mpc("-f", "%title%", "playlist", name).stdout.split("\n")[:-1]
                seen += listed
            if sorted(seen) != titles:
                failures.append(f"{form}: the server resolved titles {sorted(seen)}, "
                                f"expected {titles}")
    finally:
        if server is not None:
            server.terminate()
            server.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print(failure)
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
