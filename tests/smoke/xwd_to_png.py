#!/usr/bin/env python3
"""Converts an X window dump (XWD, as Xvfb keeps its screen with -fbdir) of a
true-colour screen to PNG, with nothing but the standard library, so that a
failed smoke test's screenshot opens in any viewer.
    xwd_to_png.py SCREEN.xwd SCREEN.png"""
import struct
import sys
import zlib


def shift_of(mask):
    return (mask & -mask).bit_length() - 1 if mask else 0


def convert(data):
    """The width, height and RGB rows of an XWD picture."""
    fields = struct.unpack_from(">25I", data, 0)
    (header_size, version, pixmap_format, depth, width, height, _, byte_order, _, _, _,
     bits_per_pixel, bytes_per_line, visual_class, red_mask, green_mask, blue_mask, _, _,
     ncolors) = fields[:20]
    if version != 7 or pixmap_format != 2:  # ZPixmap
        raise ValueError(f"XWD version {version}, format {pixmap_format}: not a ZPixmap dump")
    if bits_per_pixel != 32 or visual_class not in (4, 5):  # TrueColor, DirectColor
        raise ValueError(f"{bits_per_pixel} bits per pixel, visual class {visual_class}, depth {depth}: "
                         "only 32-bit true colour is read")
    pixels = header_size + 12 * ncolors
    if len(data) < pixels + bytes_per_line * height:
        raise ValueError("the dump is shorter than its header says")
    order = "<" if byte_order == 0 else ">"
    shifts = [shift_of(m) for m in (red_mask, green_mask, blue_mask)]
    rows = []
    if all(m >> s == 0xFF for m, s in zip((red_mask, green_mask, blue_mask), shifts)) and all(s % 8 == 0 for s in shifts):
        # Each channel a whole byte: its bytes picked out of each row at once.
        at = [s // 8 if byte_order == 0 else 3 - s // 8 for s in shifts]
        for y in range(height):
            row = data[pixels + y * bytes_per_line: pixels + y * bytes_per_line + 4 * width]
            rgb = bytearray(3 * width)
            for channel in range(3):
                rgb[channel::3] = row[at[channel]::4]
            rows.append(bytes(rgb))
    else:
        for y in range(height):
            values = struct.unpack_from(f"{order}{width}I", data, pixels + y * bytes_per_line)
            rgb = bytearray()
            for v in values:
                for mask, shift in zip((red_mask, green_mask, blue_mask), shifts):
                    top = mask >> shift
                    rgb.append(((v & mask) >> shift) * 255 // top if top else 0)
            rows.append(bytes(rgb))
    return width, height, rows


def png(width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: xwd_to_png.py SCREEN.xwd SCREEN.png")
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        width, height, rows = convert(data)
    except (ValueError, struct.error) as e:
        sys.exit(f"cannot convert {sys.argv[1]}: {e}")
    with open(sys.argv[2], "wb") as f:
        f.write(png(width, height, rows))


if __name__ == "__main__":
    main()
