"""The one PNG writer of the art scripts: 8-bit RGB or RGBA, no filter, deflated at level 9.

Plain Python (no image library), so every picture can be made again on a bare machine and comes out
byte for byte the same.
"""
import struct
import zlib


def encode_png(width, height, rows, alpha=False):
    """PNG bytes for `rows`: one bytes-like per row, `width` pixels of 3 (or 4 with alpha) channels."""
    channels = 4 if alpha else 3
    raw = bytearray()
    for row in rows:
        if len(row) != width * channels:
            raise ValueError("row of %d bytes, expected %d" % (len(row), width * channels))
        raw.append(0)  # filter: none
        raw += row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def write_png(path, width, height, rows, alpha=False):
    data = encode_png(width, height, rows, alpha)
    with open(path, "wb") as f:
        f.write(data)


def clamp_byte(v):
    return max(0, min(255, int(v)))
