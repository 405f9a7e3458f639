#!/usr/bin/env python3
"""Fails when a test of the build has no TIMEOUT: CTest's own limit is 10^7
seconds, so a test that hangs would never fail.
  check_timeouts.py CTEST BUILD_DIR"""
import json
import subprocess
import sys


def main() -> int:
    ctest, build_dir = sys.argv[1], sys.argv[2]
    listing = subprocess.run([ctest, "--test-dir", build_dir, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    tests = json.loads(listing)["tests"]
    missing = []
    for test in tests:
        timeout = next((p["value"] for p in test.get("properties", []) if p["name"] == "TIMEOUT"), None)
        if not timeout or float(timeout) <= 0:
            missing.append(test["name"])
    for name in missing:
        print(f"{name}: no TIMEOUT", file=sys.stderr)
    print(f"{len(tests) - len(missing)} of {len(tests)} tests have a TIMEOUT")
    return 1 if missing or not tests else 0


if __name__ == "__main__":
    sys.exit(main())
