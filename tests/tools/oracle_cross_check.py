#!/usr/bin/env python3
"""sphere-eval against the exact-rational model in tools/sphere_oracle.py, on
seeded random radii over the whole useful range: every volume and surface text
must agree, except where the model flags a tie at the 16th digit.

usage: oracle_cross_check.py SPHERE_EVAL [COUNT]
SPHERE_EVAL may be a command of several words (the program under an emulator).
"""
import os
import random
import shlex
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import sphere_oracle  # noqa: E402
from decimal import Decimal  # noqa: E402
from fractions import Fraction  # noqa: E402


def random_radius(rng):
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 17))).lstrip("0") or "1"
    exponent = rng.randint(-110, 100)
    return digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + "e" + str(exponent)


def expected(radius):
    r = sphere_oracle.double(sphere_oracle.extended(Fraction(Decimal(radius))))
    volume = sphere_oracle.double(
        sphere_oracle.extended(sphere_oracle.extended(sphere_oracle.extended(sphere_oracle.VOLUME_FACTOR * r) * r) * r))
    surface = sphere_oracle.double(sphere_oracle.extended(sphere_oracle.extended(sphere_oracle.SURFACE_FACTOR * r) * r))
    return sphere_oracle.text(volume), sphere_oracle.text(surface)


def main():
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
    rng = random.Random(20261215)
    radii = [random_radius(rng) for _ in range(count)]
    entries = [r.replace(".", ",") for r in radii]
    out = subprocess.run(shlex.split(program) + ["--separator", ","], input="\n".join(entries).encode(),
                         capture_output=True, check=True).stdout.decode()
    boxes = [line.split("\t", 1)[1] for line in out.splitlines() if line.startswith("message\t")]
    assert len(boxes) == 2 * count, "expected two boxes per radius, got %d" % len(boxes)
    passed = failed = skipped = 0
    for i, radius in enumerate(radii):
        volume, surface = expected(radius)
        shown = (boxes[2 * i], boxes[2 * i + 1])
        for want, got, start in ((volume, shown[0], "Objem koule je "), (surface, shown[1], " Povrch koule je ")):
            number = got[len(start):].split(" metru")[0]
            if want == "~":
                skipped += 1
            elif number == want:
                passed += 1
            else:
                failed += 1
                print("radius %s: shown %s, exact model %s" % (radius, number, want))
    print("%d passed, %d failed, %d skipped" % (passed, failed, skipped))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
