#!/usr/bin/env python3
"""Draws the map of every shipped level into docs/maps/levelN.png with the bot's line
(`wobble map N --bot`), then packs each PNG smaller (the game writes them uncompressed).

    tools/levels/make_maps.py [build/release/bin/wobble]
"""
import os
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.join(HERE, "..", "..")


def repack(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    chunks, at, idat = [], 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IDAT":
            idat += body
        else:
            chunks.append((kind, body))
    packed = zlib.compress(zlib.decompress(idat), 9)
    out = bytearray(data[:8])
    for kind, body in chunks:
        if kind == b"IEND":
            out += struct.pack(">I", len(packed)) + b"IDAT" + packed
            out += struct.pack(">I", zlib.crc32(b"IDAT" + packed) & 0xFFFFFFFF)
        out += struct.pack(">I", len(body)) + kind + body
        out += struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    open(path, "wb").write(bytes(out))


def main():
    wobble = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build", "release", "bin", "wobble")
    out_dir = os.path.join(REPO, "docs", "maps")
    os.makedirs(out_dir, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"))
    levels = sorted(int(f[5:-5]) for f in os.listdir(os.path.join(REPO, "content", "templates", "levels"))
                    if f.startswith("level") and f[5:-5].isdigit())
    for n in levels:
        path = os.path.join(out_dir, "level%d.png" % n)
        subprocess.run([wobble, "map", str(n), "--out", path, "--width", "160", "--bot"],
                       check=True, env=env)
        repack(path)
        print(path, os.path.getsize(path))


if __name__ == "__main__":
    main()
