#!/usr/bin/env python3
"""Splits the resource folder into the web build's two downloads.

The first download holds what the page needs before the game's first frame: every data file
and font, the pictures the first screen shows (the folders FIRST names), and one list,
"_picture_sizes.txt", of every picture's size and every picture folder's settings (its
"_sprite.json" on one line), so that the sprite lists built with the main scene know each
picture, its size and its folder's settings without a file per picture or folder, and before the
other pictures have come. The second download holds those other pictures whole; the page fetches it after the
first frame and puts each file in its folder before the game may start a run.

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

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# The list of pictures and folder settings the engine reads at the resource folder's root.
LIST = "_picture_sizes.txt"
# A folder's sprite settings: in the list, not sent as a file, when the folder has pictures.
SETTINGS = "_sprite.json"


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


def picture_size(png):
    """The width and height in the picture's PNG header."""
    if png[:8] != PNG_SIGNATURE or png[12:16] != b"IHDR":
        raise ValueError("not a PNG with its header first")
    width, height = struct.unpack(">II", png[16:24])
    if width == 0 or height == 0:
        raise ValueError("a picture of no pixels")
    return width, height


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    folders = read_folders(argv[1])
    root, out_first, out_rest = argv[2], argv[3], argv[4]
    for out in (out_first, out_rest):
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
    counts = {"first": 0, "rest": 0}
    lines = []
    for folder, subfolders, files in os.walk(root):
        subfolders.sort()
        has_pictures = any(name.lower().endswith(".png") for name in files)
        for name in sorted(files):
            source = os.path.join(folder, name)
            relative = os.path.relpath(source, root).replace(os.sep, "/")
            if name == SETTINGS and has_pictures:
                # The folder's settings travel in the list, on one line.
                with open(source, encoding="utf-8") as f:
                    text = " ".join(f.read().split("\n")).replace("\r", " ").strip()
                lines.append(f"{relative} {text}\n")
                continue
            if name.lower().endswith(".png"):
                with open(source, "rb") as f:
                    png = f.read(24)
                try:
                    width, height = picture_size(png)
                except ValueError as e:
                    sys.exit(f"web_split_resources: {relative}: {e}")
                lines.append(f"{relative} {width} {height}\n")
            whole_now = not name.lower().endswith(".png") or first_screen(relative, folders)
            target = os.path.join(out_first if whole_now else out_rest, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(source, target)
            counts["first" if whole_now else "rest"] += 1
    with open(os.path.join(out_first, LIST), "w", encoding="utf-8") as f:
        f.writelines(lines)
    print(f"web_split_resources: {counts['first']} files whole in the first download with a "
          f"list of {len(lines)} pictures and folder settings, {counts['rest']} pictures in "
          "the second")


if __name__ == "__main__":
    main(sys.argv)
