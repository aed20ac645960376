#!/usr/bin/python3
"""Fills a folder with the three good wall textures, then spoils one of them
(or, for the side-64 and palette-unused kinds, changes it in a way the
program still takes).

Usage: make_bad_texture.py GOOD_DIR OUT_DIR NAME KIND
       make_bad_texture.py GOOD_DIR OUT_DIR --all
The second form makes every kind for every name, each in a folder
OUT_DIR/NAME/KIND of its own.
Every spoilt file is derived from the good one of the same name, so the
faults are the only difference from a folder the program accepts.
"""
import os
import shutil
import subprocess
import sys

TEXTURES = ("weirdo.pcx", "brick.pcx", "brickd.pcx")
KINDS = ("missing", "directory", "fifo", "huge", "empty", "short-header", "short-pixels",
         "short-pixels-palette", "rgb24", "small", "giant", "planar", "inverted", "png",
         "unreadable", "stray-palette-byte", "run-across-row", "zero-run", "side-63", "side-64",
         "side-65", "side-256", "side-4096", "side-4097", "own-palette", "palette-unused")
HEADER = 128
PALETTE = 769  # marker byte 12, then 256 RGB triples


def rle_row(row):
    """PCX run-length coding: runs of up to 63, and any byte of 0xC0 or more
    goes out as a run, since a bare one would read as a count."""
    out = bytearray()
    i = 0
    while i < len(row):
        n = 1
        while i + n < len(row) and n < 63 and row[i + n] == row[i]:
            n += 1
        if n > 1 or row[i] >= 0xC0:
            out.append(0xC0 | n)
        out.append(row[i])
        i += n
    return bytes(out)


def header(width, height, planes):
    h = bytearray(HEADER)
    h[0:4] = bytes((10, 5, 1, 8))
    h[8:12] = (width - 1).to_bytes(2, "little") + (height - 1).to_bytes(2, "little")
    h[12:16] = (72).to_bytes(2, "little") * 2
    h[65] = planes
    h[66:68] = width.to_bytes(2, "little")
    h[68] = 1
    return bytes(h)


def pcx(width, height, planes, rows, palette):
    """An 8-bit-per-plane PCX; rows holds height x planes scan lines."""
    coded = {}  # large images repeat one row thousands of times
    for r in rows:
        if r not in coded:
            coded[r] = rle_row(r)
    data = b"".join(coded[r] for r in rows)
    return header(width, height, planes) + data + (palette or b"")


def blank(width, height, palette):
    return pcx(width, height, 1, [bytes(width)] * height, palette)


def odd_first_row(body, first_row):
    """A 64 x 64 image of zeros whose first row is coded as given."""
    return header(64, 64, 1) + first_row + rle_row(bytes(64)) * 63 + body[-PALETTE:]


def planar(body):
    h = bytearray(body[:HEADER])
    h[3], h[65], h[66:68] = 1, 8, (8).to_bytes(2, "little")
    return bytes(h) + rle_row(bytes(8 * 8)) * 64 + body[-PALETTE:]  # 64 rows of 8 planes


def used_colours(folder):
    """The palette entries any of the three good textures draws with."""
    used = set()
    for name in TEXTURES:
        body = open(os.path.join(folder, name), "rb").read()
        width = int.from_bytes(body[66:68], "little")
        at, end = HEADER, len(body) - PALETTE
        while at < end:
            value, run = body[at], 1
            if value >= 0xC0:
                run, value = value & 0x3F, body[at + 1]
                at += 1
            used.add(value)
            at += 1
    return used


def repaint(body, entries):
    """The same pixels with the given palette entries' colours inverted."""
    palette = bytearray(body[-PALETTE + 1:])
    for i in entries:
        palette[3 * i:3 * i + 3] = bytes(255 - c for c in palette[3 * i:3 * i + 3])
    return body[:-PALETTE + 1] + bytes(palette)


def spoil(good, path, kind):
    body = open(good, "rb").read()
    if kind == "missing":
        return
    if kind == "directory":
        os.mkdir(path)
        return
    if kind == "fifo":  # opening one to read would wait for a writer forever
        os.mkfifo(path)
        return
    if kind == "huge":  # sparse, so it costs no disk
        with open(path, "wb") as f:
            f.write(body)
            f.truncate(100 << 30)
        return
    data = {
        "empty": lambda: b"",
        "short-header": lambda: body[:HEADER // 2],
        "short-pixels": lambda: body[:(len(body) - PALETTE + HEADER) // 2],
        # The palette block is intact, so only walking the runs finds the gap.
        "short-pixels-palette": lambda: body[:(len(body) - PALETTE + HEADER) // 2] + body[-PALETTE:],
        "rgb24": lambda: pcx(64, 64, 3, [bytes((y * 4 + x) & 0xFF for x in range(64))
                                         for y in range(64) for _ in range(3)], None),
        "small": lambda: pcx(32, 32, 1, [bytes(x * 8 for x in range(32))] * 32, body[-PALETTE:]),
        "giant": lambda: pcx(5000, 64, 1, [bytes(5000)] * 64, body[-PALETTE:]),
        # Eight planes of one bit: 8 bits a pixel too, but not as the loader reads them.
        "planar": lambda: planar(body),
        # The left edge right of the right one.
        "inverted": lambda: body[:4] + (100).to_bytes(2, "little") + body[6:],
        "unreadable": lambda: body,
        # The loader takes the first byte 12 after the pixel data as the
        # palette's marker: this one would shift every colour of the run.
        "stray-palette-byte": lambda: body[:-PALETTE] + bytes((12,)) + body[-PALETTE:],
        # 63 + 2 zeros: the second run reaches past the row's 64 bytes.
        "run-across-row": lambda: odd_first_row(body, bytes((0xFF, 0, 0xC2, 0))),
        "zero-run": lambda: odd_first_row(body, bytes((0xC0, 7)) + rle_row(bytes(64))),
        # The size bounds at their edges.
        "side-63": lambda: blank(63, 64, body[-PALETTE:]),
        "side-64": lambda: blank(64, 64, body[-PALETTE:]),
        # Larger than the 64 x 64 the drawer reads: only a corner would show.
        "side-65": lambda: blank(65, 64, body[-PALETTE:]),
        "side-256": lambda: blank(256, 256, body[-PALETTE:]),
        "side-4096": lambda: blank(4096, 4096, body[-PALETTE:]),
        "side-4097": lambda: blank(4097, 4096, body[-PALETTE:]),
        # Every colour other than the others' (for brickd.pcx, whose palette is
        # the run's, the other two are then drawn in colours not their own).
        "own-palette": lambda: repaint(body, range(256)),
        # Other colours only where no texture draws: nothing shows otherwise.
        "palette-unused": lambda: repaint(body, set(range(256)) - used_colours(os.path.dirname(good))),
    }
    if kind == "png":
        subprocess.run(["convert", good, "png:" + path], check=True)
        return
    with open(path, "wb") as f:
        f.write(data[kind]())
    if kind == "unreadable":
        os.chmod(path, 0)


def make(good_dir, out_dir, name, kind):
    os.makedirs(out_dir, exist_ok=True)
    for t in TEXTURES:
        if t != name:
            shutil.copy(os.path.join(good_dir, t), os.path.join(out_dir, t))
    spoil(os.path.join(good_dir, name), os.path.join(out_dir, name), kind)


def main():
    if len(sys.argv) == 4 and sys.argv[3] == "--all":
        for name in TEXTURES:
            for kind in KINDS:
                make(sys.argv[1], os.path.join(sys.argv[2], name, kind), name, kind)
        return
    if len(sys.argv) != 5 or sys.argv[3] not in TEXTURES or sys.argv[4] not in KINDS:
        sys.exit(__doc__)
    make(*sys.argv[1:])


if __name__ == "__main__":
    main()
