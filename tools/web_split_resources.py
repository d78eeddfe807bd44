#!/usr/bin/env python3
"""Splits the resource folder into the web build's two downloads.

The first download holds what the page needs before the game's first frame: every data file,
font and folder setting, the pictures the first screen shows (the folders FIRST names), and for
every other picture a short stand-in that carries only its PNG header, so that the sprite lists
built with the main scene already know each picture's size. The second download holds those
other pictures whole; the page fetches it after the first frame and puts each file in place of
its stand-in before the game may start a run.

Usage: web_split_resources.py FIRST RESOURCES OUT_FIRST OUT_REST
  FIRST      a list of folders, one a line, relative to RESOURCES ("*" matches one folder
             name; a folder takes everything below it; "#" starts a comment)
  OUT_FIRST  folder made afresh with the first download's files
  OUT_REST   folder made afresh with the second download's pictures
"""
import fnmatch
import os
import shutil
import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_folders(path):
    folders = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip().strip("/")
            if line:
                folders.append(line)
    return folders


def first_screen(relative, folders):
    parts = relative.split("/")
    for pattern in folders:
        depth = pattern.count("/") + 1
        if len(parts) > depth and fnmatch.fnmatchcase("/".join(parts[:depth]), pattern):
            return True
    return False


def header_stand_in(png):
    """The picture's signature and size as an RGBA PNG header with no pixel data: the size
    reads as the picture's own, and decoding it fails, so a picture drawn before its whole file
    arrived is reported instead of shown wrong."""
    if png[:8] != PNG_SIGNATURE or png[12:16] != b"IHDR":
        raise ValueError("not a PNG with its header first")
    width, height = struct.unpack(">II", png[16:24])
    body = b"IHDR" + struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return PNG_SIGNATURE + struct.pack(">I", 13) + body + struct.pack(">I", zlib.crc32(body))


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    folders = read_folders(argv[1])
    root, out_first, out_rest = argv[2], argv[3], argv[4]
    for out in (out_first, out_rest):
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
    counts = {"first": 0, "stand-ins": 0}
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            source = os.path.join(folder, name)
            relative = os.path.relpath(source, root).replace(os.sep, "/")
            target = os.path.join(out_first, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if not name.lower().endswith(".png") or first_screen(relative, folders):
                shutil.copyfile(source, target)
                counts["first"] += 1
                continue
            with open(source, "rb") as f:
                png = f.read()
            try:
                stand_in = header_stand_in(png)
            except ValueError as e:
                sys.exit(f"web_split_resources: {relative}: {e}")
            with open(target, "wb") as f:
                f.write(stand_in)
            whole = os.path.join(out_rest, relative)
            os.makedirs(os.path.dirname(whole), exist_ok=True)
            shutil.copyfile(source, whole)
            counts["stand-ins"] += 1
    print(f"web_split_resources: {counts['first']} files whole in the first download, "
          f"{counts['stand-ins']} pictures in the second")


if __name__ == "__main__":
    main(sys.argv)
