#!/usr/bin/env python3
"""Draws the application icon: a shaded sphere, 32x32, 16 colours (15 shades
and a transparent one, i.e. a 1-bit mask), written as XPM to standard output.

usage: make_icon.py > ui/mainicon.xpm
"""
import math

SIZE = 32
SHADES = 15
CHARS = "0123456789abcde"
# From deep blue in the shadow to near white in the highlight.
DARK, LIGHT = (0x10, 0x20, 0x60), (0xF0, 0xF8, 0xFF)


def colour(i):
    t = i / (SHADES - 1)
    return "#%02X%02X%02X" % tuple(round(d + (l - d) * t) for d, l in zip(DARK, LIGHT))


def main():
    centre, radius = (SIZE - 1) / 2, SIZE / 2 - 1
    light = (-0.5, -0.6, 0.62)
    norm = math.sqrt(sum(c * c for c in light))
    light = tuple(c / norm for c in light)
    rows = []
    for y in range(SIZE):
        row = ""
        for x in range(SIZE):
            dx, dy = (x - centre) / radius, (y - centre) / radius
            r2 = dx * dx + dy * dy
            if r2 > 1:
                row += " "
                continue
            dz = math.sqrt(1 - r2)
            diffuse = max(0.0, dx * light[0] + dy * light[1] + dz * light[2])
            level = 0.15 + 0.85 * diffuse ** 1.5
            row += CHARS[min(SHADES - 1, int(level * SHADES))]
        rows.append(row)
    print("/* XPM */")
    print("static const char *mainicon[] = {")
    print('"%d %d %d 1",' % (SIZE, SIZE, SHADES + 1))
    print('"  c None",')
    for i in range(SHADES):
        print('"%s c %s",' % (CHARS[i], colour(i)))
    print(",\n".join('"%s"' % r for r in rows))
    print("};")


if __name__ == "__main__":
    main()
