#!/usr/bin/env python3
"""The newest release the AppStream metainfo lists is the project's version.

check_metainfo_release.py METAINFO VERSION
The version's home is debian/changelog; the metainfo's release history is
written by hand, so a new changelog entry without its release fails here.
"""
import sys
import xml.etree.ElementTree as ElementTree


def main() -> int:
    metainfo, version = sys.argv[1], sys.argv[2]
    releases = ElementTree.parse(metainfo).getroot().findall("./releases/release")
    if not releases:
        print(f"{metainfo}: no release listed; the project's version is {version}")
        return 1
    newest = releases[0].get("version")
    if newest != version:
        print(f"{metainfo}: the newest release is {newest}, the project's version (debian/changelog) is {version}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
