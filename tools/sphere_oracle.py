#!/usr/bin/env python3
"""Reference model of the sphere computation with exact rationals.

Rounds every step the way the program's arithmetic does (extended: 64-bit
significand; double: 53-bit; both to nearest, ties to even, with gradual
underflow) and writes the results with 15 significant digits, halves up.
It shares no code with the program, so its output serves as golden values.

usage: sphere_oracle.py RADIUS...   (radii in Python's decimal syntax)
prints: RADIUS VOLUME-TEXT SURFACE-TEXT   (texts with ',' as the separator)

The radius is taken as the program takes a text of at most 19 significant
digits: the decimal value rounded to extended, then to double. A result whose
16th to 18th digits lie at a tie ("499..." or "500...") is printed as "~":
there the program, judging only 18 digits, may differ in the last digit.
"""
import math
import sys
from decimal import ROUND_HALF_UP, Decimal, getcontext
from fractions import Fraction

getcontext().prec = 200


def round_binary(x, bits, least_exponent):
    """x rounded to `bits` significant bits, ties to even, no bit below 2^least_exponent."""
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    x = abs(x)
    e = x.numerator.bit_length() - x.denominator.bit_length()
    while Fraction(2) ** e > x:
        e -= 1
    while Fraction(2) ** (e + 1) <= x:
        e += 1
    lsb = max(e - bits + 1, least_exponent)
    q = x / Fraction(2) ** lsb
    n = math.floor(q)
    rest = q - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return sign * n * Fraction(2) ** lsb


def extended(x):
    return round_binary(x, 64, -16445)


def double(x):
    r = round_binary(x, 53, -1074)
    if abs(r) >= Fraction(2) ** 1024:
        raise OverflowError("Floating point overflow")
    return r


VOLUME_FACTOR = extended(extended(Fraction(4, 3)) * extended(Fraction(314, 100)))
SURFACE_FACTOR = extended(Fraction(1256, 100))
assert VOLUME_FACTOR == Fraction(9653796065241332013, 2**61)
assert SURFACE_FACTOR == Fraction(14480694097861998019, 2**60)


def near_tie(d):
    digits = format(abs(d), "E").split("E")[0].replace(".", "")
    return digits[15:18] in ("499", "500")


def text(v):
    if v == 0:
        return "0"
    d = Decimal(v.numerator) / Decimal(v.denominator)
    if near_tie(d):
        return "~"
    t = d.quantize(Decimal(1).scaleb(d.adjusted() - 14), rounding=ROUND_HALF_UP).normalize()
    if t.adjusted() < -4 or t.adjusted() >= 15:
        mantissa, exponent = format(t, "E").split("E")
        s = mantissa + "E" + str(int(exponent))
    else:
        s = format(t, "f")
    return s.replace(".", ",")


def main(args):
    for arg in args:
        r = double(extended(Fraction(Decimal(arg))))
        volume = double(extended(extended(extended(VOLUME_FACTOR * r) * r) * r))
        surface = double(extended(extended(SURFACE_FACTOR * r) * r))
        print(arg, text(volume), text(surface))


if __name__ == "__main__":
    main(sys.argv[1:])
