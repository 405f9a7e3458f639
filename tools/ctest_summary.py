#!/usr/bin/env python3
"""ctest_summary.py JUNIT.xml: the counts of one ctest run (--output-junit).

Prints "PASSED SKIPPED FAILED" on the first line, then one line per skipped
test: its name and the reason it gave (the last line of its output that says
SKIP), so that a skip is never mistaken for a pass.
"""
import sys
import xml.etree.ElementTree as ET


def reason(case):
    out = case.findtext("system-out") or ""
    for line in reversed(out.splitlines()):
        if "SKIP" in line.upper():
            return line.strip()
    element = case.find("skipped")
    if element is not None and element.get("message"):
        return element.get("message")
    return "skipped (no reason given)"


def main():
    passed = skipped = failed = 0
    skips = []
    for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
        status = case.get("status", "")
        if case.find("failure") is not None or status == "fail":
            failed += 1
        elif case.find("skipped") is not None or status in ("notrun", "disabled"):
            skipped += 1
            skips.append(f"{case.get('name')}: {reason(case)}")
        else:
            passed += 1
    print(passed, skipped, failed)
    for line in skips:
        print(line)


if __name__ == "__main__":
    main()
