#!/usr/bin/env python3
"""Draws the application icon, a shaded sphere lit from the upper left, at
every size from one drawing:

  make_icon.py > ui/mainicon.xpm
      the window's own icon: 32x32, 16 colours (15 shades and a transparent
      one, i.e. a 1-bit mask), as XPM
  make_icon.py --write tools/icons
      the desktop's icons: koule.svg (scalable) and koule-N.png for the
      hicolor sizes, smooth shading with an anti-aliased edge
  make_icon.py --ico koule.ico
      the Windows program's icon resource: the 32x32 16-colour picture
      (colour index 0 transparent, a 1-bit mask) and the smooth 16, 32 and
      48 px pictures (32-bit with alpha and a mask), 256 px as PNG
  make_icon.py --check tools/icons ui/mainicon.xpm
      exit 1 if a checked-in icon is not what the drawing gives today

Only the standard library: PNGs are written with our own small encoder.
"""
import math
import os
import struct
import sys
import zlib

XPM_SIZE = 32
PNG_SIZES = (16, 32, 48, 64, 128, 256)
SHADES = 15
CHARS = "0123456789abcde"
# From deep blue in the shadow to near white in the highlight.
DARK, LIGHT = (0x10, 0x20, 0x60), (0xF0, 0xF8, 0xFF)
# Light direction, normalised below; x right, y down, z towards the viewer.
LIGHT_DIR = (-0.5, -0.6, 0.62)
# The sphere's radius as a share of the icon's side: 15 px of 32, a 1 px margin.
RADIUS_SHARE = 15 / 32
SUPERSAMPLE = 4  # per axis, for the PNGs' anti-aliased edge


def light():
    norm = math.sqrt(sum(c * c for c in LIGHT_DIR))
    return tuple(c / norm for c in LIGHT_DIR)


def level(dx, dy, lit=light()):
    """Brightness in [0.15, 1] of the sphere at (dx, dy), in radii from its
    centre, or None outside it: ambient light plus a softened diffuse term."""
    r2 = dx * dx + dy * dy
    if r2 > 1:
        return None
    dz = math.sqrt(1 - r2)
    diffuse = max(0.0, dx * lit[0] + dy * lit[1] + dz * lit[2])
    return 0.15 + 0.85 * diffuse ** 1.5


def shade_index(lv):
    """One of the 15 shades for a brightness."""
    return min(SHADES - 1, int(lv * SHADES))


def blend(t):
    """The colour at t in [0, 1] between shadow and highlight, as 0..255 floats."""
    return tuple(d + (li - d) * t for d, li in zip(DARK, LIGHT))


def smooth_t(lv):
    """The continuous counterpart of shade_index: brightness at the middle of
    shade i's interval maps exactly onto shade i's colour."""
    return min(1.0, max(0.0, (lv * SHADES - 0.5) / (SHADES - 1)))


def hex_colour(rgb):
    return "#%02X%02X%02X" % tuple(round(c) for c in rgb)


# --- 32x32, 16 colours -----------------------------------------------------

def indexed_rows():
    """Rows of shade indexes, None where the picture is transparent."""
    centre, radius = (XPM_SIZE - 1) / 2, XPM_SIZE / 2 - 1
    rows = []
    for y in range(XPM_SIZE):
        row = []
        for x in range(XPM_SIZE):
            lv = level((x - centre) / radius, (y - centre) / radius)
            row.append(None if lv is None else shade_index(lv))
        rows.append(row)
    return rows


def xpm():
    rows = ["".join(" " if i is None else CHARS[i] for i in row) for row in indexed_rows()]
    lines = ["/* XPM */", "static const char *mainicon[] = {",
             '"%d %d %d 1",' % (XPM_SIZE, XPM_SIZE, SHADES + 1), '"  c None",']
    lines += ['"%s c %s",' % (CHARS[i], hex_colour(blend(i / (SHADES - 1)))) for i in range(SHADES)]
    lines.append(",\n".join('"%s"' % r for r in rows))
    lines.append("};")
    return "\n".join(lines) + "\n"


# --- PNG -------------------------------------------------------------------

def rgba_pixels(size):
    """Rows of RGBA bytes: each pixel the mean of SUPERSAMPLE^2 samples, colour
    averaged over the samples inside the sphere, alpha their share."""
    radius = size * RADIUS_SHARE
    half = size / 2
    n = SUPERSAMPLE
    offsets = [(j + 0.5) / n for j in range(n)]
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            acc, inside = [0.0, 0.0, 0.0], 0
            for oy in offsets:
                dy = (y + oy - half) / radius
                for ox in offsets:
                    lv = level((x + ox - half) / radius, dy)
                    if lv is None:
                        continue
                    inside += 1
                    for k, c in enumerate(blend(smooth_t(lv))):
                        acc[k] += c
            if inside == 0:
                row += b"\0\0\0\0"
            else:
                row += bytes(round(c / inside) for c in acc) + bytes([round(255 * inside / (n * n))])
        rows.append(bytes(row))
    return rows


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(size):
    """A non-interlaced 8-bit RGBA PNG, every row with filter type 0 (none)."""
    raw = b"".join(b"\0" + row for row in rgba_pixels(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def png_content(data):
    """The header and the decompressed image data of a PNG, so that two files
    compare equal whatever zlib build compressed them."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, header, idat = 8, None, b""
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    try:
        return header, zlib.decompress(idat)
    except zlib.error:
        return None


# --- ICO -------------------------------------------------------------------

ICO_SIZES = (16, 32, 48)  # smooth, 32-bit; 256 goes in as PNG


def padded(row):
    """A bitmap row padded to a multiple of 4 bytes."""
    return row + b"\0" * (-len(row) % 4)


def bits(flags):
    """Booleans packed 8 to a byte, the first in the top bit."""
    out = bytearray((len(flags) + 7) // 8)
    for i, on in enumerate(flags):
        if on:
            out[i // 8] |= 0x80 >> (i % 8)
    return bytes(out)


def dib(size, bit_count, palette, pixel_rows, transparent_rows):
    """An icon image as a device-independent bitmap: header (twice the height,
    for picture and mask), palette, picture rows, then the 1-bit mask (1 where
    transparent), both bottom row first."""
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bit_count, 0, 0, 0, 0, len(palette) // 4, 0)
    picture = b"".join(padded(r) for r in reversed(pixel_rows))
    mask = b"".join(padded(bits(r)) for r in reversed(transparent_rows))
    return header + palette + picture + mask


def ico_16_colours():
    """The 32x32 picture in 16 colours: index 0 is the transparent one, 1..15 the shades."""
    rows = indexed_rows()
    palette = b"\0\0\0\0" + b"".join(
        bytes(round(c) for c in reversed(blend(i / (SHADES - 1)))) + b"\0" for i in range(SHADES))
    pixel_rows = []
    for row in rows:
        nibbles = [0 if i is None else i + 1 for i in row]
        pixel_rows.append(bytes(nibbles[k] << 4 | nibbles[k + 1] for k in range(0, len(nibbles), 2)))
    return dib(XPM_SIZE, 4, palette, pixel_rows, [[i is None for i in row] for row in rows])


def ico_smooth(size):
    """A 32-bit picture with alpha (BGRA), masked where fully transparent."""
    rows = rgba_pixels(size)
    pixel_rows, transparent = [], []
    for row in rows:
        pixels = [row[k:k + 4] for k in range(0, len(row), 4)]
        pixel_rows.append(b"".join(bytes((p[2], p[1], p[0], p[3])) for p in pixels))
        transparent.append([p[3] == 0 for p in pixels])
    return dib(size, 32, b"", pixel_rows, transparent)


def ico():
    """The icon file: a directory of entries, then the images."""
    images = [(XPM_SIZE, 16, 4, ico_16_colours())]
    images += [(size, 0, 32, ico_smooth(size)) for size in ICO_SIZES]
    images.append((256, 0, 32, png(256)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries, data = b"", b""
    for size, colours, bit_count, image in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bit_count, len(image), offset + len(data))
        data += image
    return directory + entries + data


# --- SVG -------------------------------------------------------------------

def gradient_t(p, focal, centre, radius):
    """Where point p lies on a radial gradient from `focal` out to the circle
    (centre, radius): the t whose circle, of centre focal + t (centre - focal)
    and radius t radius, passes through p."""
    d = (p[0] - focal[0], p[1] - focal[1])
    e = (centre[0] - focal[0], centre[1] - focal[1])
    a = e[0] * e[0] + e[1] * e[1] - radius * radius  # < 0: the focus is inside
    de = d[0] * e[0] + d[1] * e[1]
    return (de - math.sqrt(de * de - a * (d[0] * d[0] + d[1] * d[1]))) / a


def gradient_fit(focal, centre, radius, bins=24, grid=48):
    """Stops (t, brightness) of that gradient fitted to the sphere: points of a
    grid over the sphere grouped by t, each group's mean brightness at its mean
    t; and the squared brightness error left over the grid."""
    groups = [[0, 0.0, 0.0] for _ in range(bins)]  # count, sum of t, sum of brightness
    samples = []
    for j in range(grid):
        for i in range(grid):
            p = (2 * (i + 0.5) / grid - 1, 2 * (j + 0.5) / grid - 1)
            lv = level(*p)
            if lv is None:
                continue
            t = min(1.0, gradient_t(p, focal, centre, radius))
            g = groups[min(bins - 1, int(t * bins))]
            g[0] += 1
            g[1] += t
            g[2] += lv
            samples.append((g, lv))
    error = sum((lv - g[2] / g[0]) ** 2 for g, lv in samples)
    stops = [(g[1] / g[0], g[2] / g[0]) for g in groups if g[0]]
    return stops, error


def svg():
    """The sphere as a circle filled with a radial gradient whose focus is the
    highlight. Brightness on a lit sphere is constant along tilted circles, not
    circles around the highlight, so the gradient's outer circle is moved away
    from the light and widened where that fits the shading best."""
    lit = light()
    focal = (lit[0], lit[1])  # where the surface faces the light
    away = (-lit[0], -lit[1])
    best = None
    for shift10 in range(-10, 11):
        for grow10 in range(10, 41, 2):
            shift, grow = shift10 / 10, grow10 / 10
            centre = (away[0] * shift, away[1] * shift)
            if math.hypot(focal[0] - centre[0], focal[1] - centre[1]) >= grow:
                continue  # the focus must lie inside the gradient's circle
            stops, error = gradient_fit(focal, centre, grow)
            if best is None or error < best[0]:
                best = (error, centre, grow, stops)
    _, centre, grow, stops = best
    r = XPM_SIZE * RADIUS_SHARE
    mid = XPM_SIZE / 2

    def px(v):
        return "%.3f" % (mid + v * r)

    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (XPM_SIZE, XPM_SIZE, XPM_SIZE, XPM_SIZE),
           '  <defs>',
           '    <radialGradient id="shade" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%.3f" fx="%s" fy="%s">'
           % (px(centre[0]), px(centre[1]), grow * r, px(focal[0]), px(focal[1]))]
    for t, lv in stops:
        out.append('      <stop offset="%.4f" stop-color="%s"/>' % (t, hex_colour(blend(smooth_t(lv)))))
    out += ['    </radialGradient>',
            '  </defs>',
            '  <circle cx="%g" cy="%g" r="%g" fill="url(#shade)"/>' % (mid, mid, r),
            '</svg>']
    return "\n".join(out) + "\n"


# --- files -----------------------------------------------------------------

def desktop_icons():
    files = {"koule.svg": svg().encode()}
    for size in PNG_SIZES:
        files["koule-%d.png" % size] = png(size)
    return files


def write(directory):
    os.makedirs(directory, exist_ok=True)
    for name, data in desktop_icons().items():
        with open(os.path.join(directory, name), "wb") as f:
            f.write(data)


def check(directory, xpm_path):
    expected = {os.path.join(directory, name): data for name, data in desktop_icons().items()}
    expected[xpm_path] = xpm().encode()
    stale = []
    for path, data in expected.items():
        try:
            with open(path, "rb") as f:
                have = f.read()
        except OSError:
            have = None
        same = have == data or (path.endswith(".png") and have is not None
                                and png_content(have) == png_content(data))
        if not same:
            stale.append(path)
    for path in stale:
        print("stale: %s (regenerate with tools/make_icon.py)" % path, file=sys.stderr)
    return 1 if stale else 0


def main(argv):
    if len(argv) == 1:
        sys.stdout.write(xpm())
        return 0
    if len(argv) == 3 and argv[1] == "--write":
        write(argv[2])
        return 0
    if len(argv) == 3 and argv[1] == "--ico":
        with open(argv[2], "wb") as f:
            f.write(ico())
        return 0
    if len(argv) == 4 and argv[1] == "--check":
        return check(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
