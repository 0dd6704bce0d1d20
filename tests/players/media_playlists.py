#!/usr/bin/python3
"""Playlists that ondrill-cli writes onto the media people carry music on.

Usage: media_playlists.py ONDRILL_CLI

For each of a FAT image (fusefat), an exFAT image on a loop device
(exfat-fuse) and an NTFS image (ntfs-3g), mounted through FUSE: a small tree
of real MP3 files and a Mac's "._" file beside one, playlists per folder, into
a directory and consolidated, a second run that replaces them, Proper Case,
and a folder whose name the medium refuses. The image is then mounted at
another folder: the relative playlists are read whole by totem-pl-parser from
there, and each entry of a cut playlist joined to the new mount point names
its file. A medium that cannot be mounted here is skipped with the reason;
exits 77 (skipped) when none can be.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from read_playlists import FRAME, id3v23, read_playlist  # noqa: E402  (exits 77 without the reader)

APPLE_DOUBLE = b"\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X        " + bytes(4000)

# Below the medium's root: lower-case names, so Proper Case has work to do.
SONGS = {
    "music/rock live/01 intro.mp3": "Intro",
    "music/rock live/02 encore.mp3": "Encore",
    "music/pop/x y.mp3": "Plain",
}
MAC_FILE = "music/pop/._x y.mp3"


def media():
    """(name, tools, make, mount argv for (image or device, mount point), needs a loop device)."""
    return [
        ("FAT", ["/usr/sbin/mkfs.vfat", "/usr/bin/fusefat"],
         lambda image: ["/usr/sbin/mkfs.vfat", image],
         lambda source, point: ["/usr/bin/fusefat", "-o", "rw+", source, point], False),
        ("exFAT", ["/usr/sbin/mkfs.exfat", "/usr/sbin/mount.exfat-fuse", "/usr/sbin/losetup"],
         lambda image: ["/usr/sbin/mkfs.exfat", image],
         lambda source, point: ["/usr/sbin/mount.exfat-fuse", source, point], True),
        ("NTFS", ["/usr/sbin/mkntfs", "/usr/bin/ntfs-3g"],
         lambda image: ["/usr/sbin/mkntfs", "-F", "-Q", image],
         lambda source, point: ["/usr/bin/ntfs-3g", source, point], False),
    ]


def quiet(argv):
    return subprocess.run(argv, capture_output=True, timeout=120)


def daemons_of(point):
    """The processes serving the mount at `point`, told by their command line."""
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as source:
                argv = source.read().split(b"\0")
        except OSError:
            continue
        if os.fsencode(point) in argv:
            pids.append(int(entry))
    return pids


def is_mounted(point):
    # Spaces and other odd bytes of a mount point stand there as octal escapes.
    unescape = lambda field: re.sub(rb"\\([0-7]{3})", lambda m: bytes([int(m.group(1), 8)]), field)
    with open("/proc/self/mountinfo", "rb") as source:
        return any(unescape(line.split(b" ")[4]) == os.fsencode(point) for line in source)


class Medium:
    """One image, mounted at one folder after another; cleaned up on every path."""

    def __init__(self, work, name, make, mount, loop):
        self.name, self.mount_argv, self.loop = name, mount, loop
        self.image = os.path.join(work, name + ".img")
        self.device = None
        self.point = None
        with open(self.image, "wb") as image:
            image.truncate(32 * 1024 * 1024)
        made = quiet(make(self.image))
        if made.returncode != 0:
            raise RuntimeError(f"cannot make the {name} file system: {made.stderr.decode()}")
        if loop:
            attached = quiet(["/usr/sbin/losetup", "-f", "--show", self.image])
            if attached.returncode != 0:
                raise RuntimeError(f"no loop device: {attached.stderr.decode().strip()}")
            self.device = attached.stdout.decode().strip()

    def mount(self, point):
        os.makedirs(point, exist_ok=True)
        done = quiet(self.mount_argv(self.device or self.image, point))
        if done.returncode != 0 or not is_mounted(point):
            raise RuntimeError(f"cannot mount {self.name}: {done.stderr.decode().strip()}")
        self.point = point

    def unmount(self):
        if self.point is None:
            return
        point, self.point = self.point, None
        daemons = daemons_of(point)
        if quiet(["/usr/bin/umount", point]).returncode != 0:
            quiet(["/usr/bin/umount", "-l", point])
        # The image is whole once the daemon that wrote it has ended.
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and any(os.path.exists(f"/proc/{p}") for p in daemons):
            time.sleep(0.05)

    def close(self):
        self.unmount()
        if self.device:
            quiet(["/usr/sbin/losetup", "-d", self.device])
            self.device = None


def run_cli(cli, args, cwd, failures, what):
    result = subprocess.run([cli, "--no-settings", "--quiet"] + args, cwd=cwd,
                            capture_output=True, timeout=120)
    stderr = result.stderr.decode(errors="replace")
    if result.returncode != 0:
        failures.append(f"{what}: ondrill-cli {args} failed: {stderr}")
    return stderr


def lines_of(path):
    with open(path, "rb") as source:
        return source.read().decode("utf-8").split("\r\n")[:-1]


def leftovers(root):
    return [os.path.join(d, f) for d, _, files in os.walk(root) for f in files
            if f.startswith(".ondrill-")]


def exercise(cli, medium, work, failures):
    """Writes onto the medium mounted at `stick`, then reads from `moved`."""
    name = medium.name
    stick = os.path.join(work, name + " stick")
    moved = os.path.join(work, name + " elsewhere")
    medium.mount(stick)
    fail = lambda text: failures.append(f"{name}: {text}")
    for relative, title in SONGS.items():
        path = os.path.join(stick, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(id3v23([("TIT2", title)]) + FRAME * 50)
    with open(os.path.join(stick, MAC_FILE), "wb") as out:
        out.write(APPLE_DOUBLE)
    music = os.path.join(stick, "music")
    lists = os.path.join(stick, "lists")
    os.makedirs(lists)
    folders = {"rock live": ["01 intro.mp3", "02 encore.mp3"], "pop": ["x y.mp3"]}

    # Per folder, into a directory and consolidated; then the same once more,
    # replacing every playlist.
    for round_ in (1, 2):
        run_cli(cli, ["--form", "m3u", "--path", "relative", music], work, failures, name)
        run_cli(cli, ["--form", "m3u", "--path", "relative", "--into", lists, music], work,
                failures, name)
        run_cli(cli, ["--form", "m3u", "--path", "cut", "--consolidated",
                      os.path.join(stick, "all.m3u"), music], work, failures, name)
        for folder, songs in folders.items():
            beside = lines_of(os.path.join(music, folder, folder + ".m3u"))
            if [line for line in beside if not line.startswith("#")] != songs:
                fail(f"round {round_}: {folder}.m3u holds {beside}")
            into = lines_of(os.path.join(lists, folder + ".m3u"))
            if [line for line in into if not line.startswith("#")] != [
                    f"../music/{folder}/{song}" for song in songs]:
                fail(f"round {round_}: lists/{folder}.m3u holds {into}")
        cut = [line for line in lines_of(os.path.join(stick, "all.m3u")) if not line.startswith("#")]
        if sorted(cut) != sorted("/" + song for song in SONGS):
            fail(f"round {round_}: the cut playlist holds {cut}")
    if leftovers(stick):
        fail(f"temporary files left: {leftovers(stick)}")

    # Proper Case: names change where the medium looks them up ignoring case.
    listed = subprocess.run([cli, "--no-settings", "--quiet", "--list", "--proper-case", "--path",
                             "cut", music], capture_output=True, timeout=120).stdout.decode()
    ignores_case = name != "NTFS"
    expected = ["/Music/Pop/X Y.mp3", "/Music/Rock Live/01 Intro.mp3",
                "/Music/Rock Live/02 Encore.mp3"] if ignores_case else ["/" + s for s in SONGS]
    if sorted(listed.splitlines()) != sorted(expected):
        fail(f"Proper Case listed {listed.splitlines()}, expected {expected}")
    run_cli(cli, ["--path", "cut", "--proper-case", "--consolidated",
                  os.path.join(stick, "proper.m3u"), music], work, failures, name)

    # A folder whose name the medium refuses, its playlist gathered on the medium.
    refused = os.path.join(work, name + " local", "AC:DC")
    os.makedirs(refused)
    shutil.copy(os.path.join(stick, "music/pop/x y.mp3"), os.path.join(refused, "a.mp3"))
    said = run_cli(cli, ["--into", lists, os.path.dirname(refused)], work, failures, name)
    safe = "AC_DC.m3u" if ignores_case else "AC:DC.m3u"
    if not os.path.isfile(os.path.join(lists, safe)):
        fail(f"no {safe} in {sorted(os.listdir(lists))}")
    note = os.path.join(lists, "AC:DC.m3u") + " written as AC_DC.m3u"
    if ignores_case and note not in said:
        fail(f"the run did not say {note!r}: {said!r}")
    if leftovers(stick):
        fail(f"temporary files left: {leftovers(stick)}")

    # The medium elsewhere: relative playlists read whole, cut entries joined to
    # the new mount point name their files.
    medium.unmount()
    medium.mount(moved)
    here = os.path.join(moved, "music")
    for folder, songs in folders.items():
        for playlist in (os.path.join(here, folder, folder + ".m3u"),
                         os.path.join(moved, "lists", folder + ".m3u")):
            entries = [os.path.normpath(os.path.join(os.path.dirname(playlist), p))
                       for p, _ in read_playlist(playlist)]
            wanted = [os.path.join(here, folder, song) for song in songs]
            if entries != wanted:
                fail(f"{playlist}: the reader found {entries}, expected {wanted}")
    for playlist in ("all.m3u", "proper.m3u"):
        entries = [line for line in lines_of(os.path.join(moved, playlist))
                   if not line.startswith("#")]
        if len(entries) != len(SONGS):
            fail(f"{playlist} holds {entries}")
        for entry in entries:
            if not entry.startswith("/") or not os.path.isfile(moved + entry):
                fail(f"{playlist}: {entry} joined to {moved} names no file")
    medium.unmount()


def main():
    cli = os.path.abspath(sys.argv[1])
    if os.geteuid() != 0:
        print("skipped: mounting media needs root")
        return 77
    if not os.access("/dev/fuse", os.R_OK | os.W_OK):
        print("skipped: no /dev/fuse on this machine")
        return 77
    failures, ran, skipped = [], [], []
    work = tempfile.mkdtemp(prefix="ondrill-media-")
    try:
        for name, tools, make, mount, loop in media():
            missing = [tool for tool in tools if not os.access(tool, os.X_OK)]
            if missing:
                skipped.append(f"{name}: {', '.join(missing)} not installed")
                continue
            if loop and not os.path.exists("/dev/loop-control"):
                skipped.append(f"{name}: no loop device on this machine")
                continue
            medium = None
            try:
                medium = Medium(work, name, make, mount, loop)
                medium.mount(os.path.join(work, name + " probe"))
                medium.unmount()
            except RuntimeError as error:
                skipped.append(f"{name}: {error}")
                if medium:
                    medium.close()
                continue
            try:
                exercise(cli, medium, work, failures)
                ran.append(name)
            except Exception as error:  # a fault of the test run: reported, never passed
                failures.append(f"{name}: {type(error).__name__}: {error}")
            finally:
                medium.close()
    finally:
        for point in [os.path.join(work, d) for d in os.listdir(work)]:
            if os.path.isdir(point) and is_mounted(point):
                quiet(["/usr/bin/umount", "-l", point])
        shutil.rmtree(work, ignore_errors=True)
    for reason in skipped:
        print(f"skipped {reason}")
    for failure in failures:
        print(failure)
    if not ran and not failures:
        return 77
    failed = {failure.split(":")[0] for failure in failures}
    print(f"media: {', '.join(ran)}")
    print(f"{len([m for m in ran if m not in failed])} passed, {len(failed)} failed, "
          f"{len(skipped)} skipped")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
