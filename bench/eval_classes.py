#!/usr/bin/env python3
"""sphere-eval on one long line of each character class (a benchmark, not a test).

    bench/eval_classes.py [--eval build/tools/sphere-eval] [--mb 10] [--runs 3]
                          [--trickle-mb 10] [--classes digits,nul,...]

For each class a line of MB mebibytes made of that class alone goes through
`sphere-eval --separator ,` (output discarded); the table gives the CPU time
(user + system, the least of RUNS runs: a shared machine only ever adds),
the ratio to the digits' CPU time and the peak resident memory over the
line's size. Every such line is refused and echoed in the error line, so
each class goes through the conversion, the reading and the echo.

Then a line of TRICKLE_MB mebibytes arrives one byte per write (`dd bs=1`),
so that the program reads it in pieces of a few bytes: its peak memory over
the line's size is the figure that must stay within 2 however a line comes.
--trickle-mb 0 leaves that out (it takes minutes: ten million writes).
"""
import argparse
import os
import subprocess
import sys
import tempfile

MIB = 1 << 20

# Each class is one unit repeated. Controls are escaped in the echo (four
# bytes out for one in); characters without a Windows-1250 form become '?'.
CLASSES = {
    "digits": b"7",
    "letters": b"abcdefghij",
    "czech": "ěščřžýáíéůúťďň".encode(),
    "space": b" ",
    "question": b"?",
    "backslash": b"\\",
    "nul": b"\0",
    "del": b"\x7f",
    "esc": b"\x1b",
    "tab": b"\t",
    "cr": b"\r",
    "ansi_escapes": b"\x1b[2J\x1b[31m",
    "c1_controls": "\u0085\u009b".encode(),
    "emoji": "\U0001F600".encode(),
    "rlo_zwsp": "\u202e\u200b".encode(),
    "tags": "\U000E0041".encode(),
    "invalid_utf8": b"\xff\xc3\x28\xe2\x82",
}


def line_file(directory, name, unit, size):
    path = os.path.join(directory, name)
    with open(path, "wb") as f:
        f.write(unit * (size // len(unit)) + b"\n")
    return path


def timed(program, stdin, report):
    """CPU seconds and peak resident bytes of sphere-eval reading `stdin`, from
    /usr/bin/time (a clean parent: a child forked from this interpreter would
    count the interpreter's own memory in its peak)."""
    with open(os.devnull, "wb") as devnull:
        status = subprocess.call(["/usr/bin/time", "-o", report, "-f", "%U %S %M", program, "--separator", ","],
                                 stdin=stdin, stdout=devnull)
    if status != 0:
        sys.exit("%s failed (status %d)" % (program, status))
    user, system, peak_kb = open(report).read().split()[-3:]
    return float(user) + float(system), int(peak_kb) * 1024


def run_once(program, path, report):
    with open(path, "rb") as stdin:
        return timed(program, stdin, report)


def trickled(program, path, report):
    """Peak resident bytes of sphere-eval reading the file one byte per write."""
    writer = subprocess.Popen(["dd", "if=" + path, "bs=1", "status=none"], stdout=subprocess.PIPE)
    _, peak = timed(program, writer.stdout, report)
    writer.stdout.close()
    writer.wait()
    return peak


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--eval", default="build/tools/sphere-eval")
    parser.add_argument("--mb", type=int, default=10)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--trickle-mb", type=int, default=10)
    parser.add_argument("--classes", default=",".join(CLASSES))
    args = parser.parse_args()
    names = args.classes.split(",")
    size = args.mb * MIB
    with tempfile.TemporaryDirectory() as work:
        report = os.path.join(work, "time")
        base = line_file(work, "base", b"1", 1)
        _, base_peak = run_once(args.eval, base, report)
        print("%d MiB lines through %s (its peak on a one-byte line: %.1f MB)" % (args.mb, args.eval, base_peak / 1e6))
        print("%-14s %10s %9s %12s %12s" % ("class", "CPU s", "x digits", "peak/line", "added/line"))
        digits_cpu = None
        for name in ["digits"] + [n for n in names if n != "digits"]:
            path = line_file(work, name, CLASSES[name], size)
            runs = [run_once(args.eval, path, report) for _ in range(args.runs)]
            os.remove(path)
            cpu = min(r[0] for r in runs)
            peak = max(r[1] for r in runs)
            if digits_cpu is None:
                digits_cpu = cpu
            if name in names:
                print("%-14s %10.3f %9.1f %12.2f %12.2f" % (name, cpu, cpu / digits_cpu, peak / size,
                                                           (peak - base_peak) / size))
        if args.trickle_mb > 0:
            trickle_size = args.trickle_mb * MIB
            path = line_file(work, "trickle", b"7", trickle_size)
            peak = trickled(args.eval, path, report)
            print("%d MiB line, one byte per write: peak %.1f MB, %.2f x the line (%.2f x added)"
                  % (args.trickle_mb, peak / 1e6, peak / trickle_size, (peak - base_peak) / trickle_size))


if __name__ == "__main__":
    main()
