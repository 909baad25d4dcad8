#!/usr/bin/env python3
"""Checks the AppStream data as a software centre uses it.

Usage: check_metainfo.py APPSTREAMCLI METAINFO SCREENSHOTS_DIR SCREENSHOTS_URL

- `appstreamcli validate --pedantic --no-net` finds nothing but the note that the id has
  capital letters (io.github.vavize.Vavize: the id is the project's, kept as it is);
- the licence, the developer, the home page and the release notes are there;
- every screenshot it names is published from SCREENSHOTS_URL, is in SCREENSHOTS_DIR
  (packaging/screenshots/) and is a PNG of the size the data states.
"""

import os
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

ALLOWED = {"cid-contains-uppercase-letter"}
failures = 0


def check(ok, what):
    global failures
    print(("ok" if ok else "FAILED") + ": " + what)
    if not ok:
        failures += 1


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    appstreamcli, metainfo, shots, url = sys.argv[1:]

    result = subprocess.run([appstreamcli, "validate", "--pedantic", "--no-net", metainfo],
                            capture_output=True, text=True)
    print(result.stdout + result.stderr, end="")
    tags = re.findall(r"^[EWIP]: \S+: (\S+)", result.stdout, re.M)
    check(result.returncode == 0, "appstreamcli validate --pedantic --no-net passes")
    check(set(tags) <= ALLOWED, f"nothing but the capital-letter note (found {sorted(set(tags))})")

    root = ET.parse(metainfo).getroot()
    check(root.findtext("project_license") == "MIT", "project_license MIT")
    check(bool((root.findtext("developer_name") or "").strip()), "the developer's name")
    homepage = root.find("url[@type='homepage']")
    check(homepage is not None and homepage.text.startswith("https://"), "a home page")
    first = root.find("releases/release[@version='1.00']")
    check(first is not None and first.find("description/p") is not None,
          "release notes for 1.00")

    images = root.findall("screenshots/screenshot/image")
    check(len(images) >= 2, f"the screenshots: {len(images)}")
    check(len(root.findall("screenshots/screenshot[@type='default']")) == 1,
          "one default screenshot")
    for image in images:
        address = image.text.strip()
        name = address.rsplit("/", 1)[-1]
        path = os.path.join(shots, name)
        check(address == url.rstrip("/") + "/" + name, f"{name} is published from {url}")
        stated = (int(image.get("width", 0)), int(image.get("height", 0)))
        size = png_size(path) if os.path.exists(path) else None
        check(size == stated,
              f"{path} is a PNG of {stated[0]}x{stated[1]}, as stated (found {size})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
