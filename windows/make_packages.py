#!/usr/bin/env python3
"""Packs a built koule.exe for Windows users, reproducibly:

  make_packages.py --exe koule.exe --arch x86_64|i686 --version 1.0 --out DIR

writes DIR/koule-VERSION-ARCH-setup.exe (NSIS, windows/koule.nsi) and
DIR/koule-VERSION-ARCH-portable.zip (a folder with koule.exe, LICENSE.txt and
README.txt). Every time stored in them is the release's: SOURCE_DATE_EPOCH if
set, else the date of debian/changelog's top entry, as the Debian package
does; the same inputs give the same bytes.
"""
import argparse
import email.utils
import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def release_epoch():
    """SOURCE_DATE_EPOCH, or the time in debian/changelog's first trailer line."""
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    with open(os.path.join(ROOT, "debian", "changelog"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^ -- .*?>  (.*)$", line)
            if m:
                return int(email.utils.parsedate_to_datetime(m.group(1)).timestamp())
    sys.exit("debian/changelog: no trailer line with a date")


def crlf(text):
    """Windows line ends, whatever the checkout has."""
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def stage(exe, arch, version, folder, epoch):
    """The files both packages take, each with the release's time."""
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    shutil.copyfile(exe, os.path.join(folder, "koule.exe"))
    with open(os.path.join(ROOT, "LICENSE"), encoding="utf-8") as f:
        licence = f.read()
    with open(os.path.join(folder, "LICENSE.txt"), "wb") as f:
        f.write(crlf(licence))
    with open(os.path.join(ROOT, "windows", "portable-readme.txt"), encoding="utf-8") as f:
        readme = f.read().replace("{VERSION}", version).replace("{ARCH}", arch)
    # With a byte order mark, so that Notepad of any Windows reads it as UTF-8.
    with open(os.path.join(folder, "README.txt"), "wb") as f:
        f.write(b"\xef\xbb\xbf" + crlf(readme))
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_icon.py"), "--ico",
                    os.path.join(folder, "koule.ico")], check=True)
    for name in os.listdir(folder):
        os.utime(os.path.join(folder, name), (epoch, epoch))


def installer(makensis, folder, arch, version, out):
    subprocess.run([makensis, "-V2", "-NOCD", "-DVERSION=" + version, "-DARCH=" + arch,
                    "-DSTAGE=" + folder, "-DOUTFILE=" + out,
                    os.path.join(ROOT, "windows", "koule.nsi")], check=True)


def portable_zip(folder, top, out, epoch):
    """Fixed order, times, permissions and compression: no trace of the build."""
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip cannot hold times before 1980
    with zipfile.ZipFile(out + ".tmp", "w") as z:
        for name in ("koule.exe", "LICENSE.txt", "README.txt"):
            info = zipfile.ZipInfo(top + "/" + name, stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # MS-DOS: no Unix owner or mode bits
            info.external_attr = 0x20  # the archive attribute, as Windows' own zips
            with open(os.path.join(folder, name), "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
    os.replace(out + ".tmp", out)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--exe", required=True)
    p.add_argument("--arch", required=True, choices=("x86_64", "i686"))
    p.add_argument("--version", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--makensis", default="makensis")
    a = p.parse_args()
    epoch = release_epoch()
    out = os.path.abspath(a.out)
    os.makedirs(out, exist_ok=True)
    base = "koule-%s-%s" % (a.version, a.arch)
    folder = os.path.join(out, base + "-stage")
    stage(a.exe, a.arch, a.version, folder, epoch)
    installer(a.makensis, folder, a.arch, a.version, os.path.join(out, base + "-setup.exe"))
    portable_zip(folder, base, os.path.join(out, base + "-portable.zip"), epoch)
    shutil.rmtree(folder)
    for name in (base + "-setup.exe", base + "-portable.zip"):
        print("%s: %d bytes" % (os.path.join(out, name), os.path.getsize(os.path.join(out, name))))


if __name__ == "__main__":
    main()
