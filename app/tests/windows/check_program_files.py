#!/usr/bin/env python3
"""Checks what the two Windows program files carry: a PE32 GUI program for i386 with its
subsystem version and nothing to import but the system's own libraries, the version
record, and the icon of two 16-colour images.

Usage: check_program_files.py "Vavize Rizi Vidivi.exe" VAVIZE16.EXE

Uses binutils' objdump (i686-w64-mingw32-objdump or objdump) and icoutils' wrestool and
icotool.
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

PROGRAMS = {
    # file name: (subsystem version, internal name)
    "Vavize Rizi Vidivi.exe": ((4, 0), "Vavize Rizi Vidivi"),
    "VAVIZE16.EXE": ((3, 10), "VAVIZE16"),
}
# What every Windows has; the compiler's own libraries are linked in.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll"}
COMMON_STRINGS = {
    "FileVersion": "1.00",
    "ProductVersion": "1.00",
    "ProductName": "Vavize Rizi Vidivi",
}

failures = 0


def check(ok, what):
    global failures
    print(("ok" if ok else "FAILED") + ": " + what)
    if not ok:
        failures += 1


def run(*command, binary=False):
    result = subprocess.run(command, check=True, capture_output=True)
    return result.stdout if binary else result.stdout.decode("utf-8", "replace")


def objdump():
    for name in ("i686-w64-mingw32-objdump", "objdump"):
        if shutil.which(name):
            return name
    sys.exit("objdump is missing (binutils)")


def header_checks(path, subsystem):
    name = os.path.basename(path)
    headers = run(objdump(), "-p", path)
    check("file format pei-i386" in headers, f"{name}: PE32 for i386")
    check(re.search(r"^Subsystem\s+00000002\s+\(Windows GUI\)", headers, re.M) is not None,
          f"{name}: a Windows GUI program")
    major = re.search(r"^MajorSubsystemVersion\s+(\d+)", headers, re.M)
    minor = re.search(r"^MinorSubsystemVersion\s+(\d+)", headers, re.M)
    found = (int(major.group(1)), int(minor.group(1))) if major and minor else None
    check(found == subsystem, f"{name}: subsystem version {subsystem[0]}.{subsystem[1]}"
          f" (found {found})")
    dlls = sorted(set(d.lower() for d in re.findall(r"DLL Name: (\S+)", headers)))
    check(set(dlls) <= SYSTEM_DLLS, f"{name}: runs on its own, importing only {dlls}")


def version_strings(record):
    """The StringFileInfo values of a version record, as a dict."""
    text = record.decode("utf-16-le", "replace")
    values = {}
    for key in ("Comments", "FileDescription", "FileVersion", "InternalName",
                "OriginalFilename", "ProductName", "ProductVersion"):
        # Each value follows its key, padded with NULs to a 4-byte boundary.
        match = re.search(key + "\0+([^\0]*)\0", text)
        if match:
            values[key] = match.group(1)
    return values


def version_checks(path, internal_name):
    name = os.path.basename(path)
    record = run("wrestool", "-x", "--raw", "--type=version", path, binary=True)
    signature = record.find(struct.pack("<I", 0xFEEF04BD))
    check(signature >= 0, f"{name}: a version record")
    if signature < 0:
        return
    fixed = struct.unpack_from("<IIIIII", record, signature)
    file_version = (fixed[2] >> 16, fixed[2] & 0xFFFF, fixed[3] >> 16, fixed[3] & 0xFFFF)
    product_version = (fixed[4] >> 16, fixed[4] & 0xFFFF, fixed[5] >> 16, fixed[5] & 0xFFFF)
    check(file_version == (1, 0, 0, 0), f"{name}: file version 1.0.0.0 ({file_version})")
    check(product_version == (1, 0, 0, 0), f"{name}: product version 1.0.0.0 ({product_version})")
    strings = version_strings(record)
    expected = dict(COMMON_STRINGS, InternalName=internal_name, OriginalFilename=name)
    for key, value in expected.items():
        check(strings.get(key) == value, f"{name}: {key} \"{value}\" (found {strings.get(key)!r})")


def icon_checks(path):
    name = os.path.basename(path)
    with tempfile.TemporaryDirectory() as folder:
        ico = os.path.join(folder, "icon.ico")
        with open(ico, "wb") as out:
            out.write(run("wrestool", "-x", "--type=group_icon", path, binary=True))
        listing = run("icotool", "-l", ico)
    images = sorted(
        (int(w), int(h), int(d))
        for w, h, d in re.findall(r"--width=(\d+) --height=(\d+) --bit-depth=(\d+)", listing))
    check(images == [(16, 16, 4), (32, 32, 4)],
          f"{name}: an icon of two images, 32x32 and 16x16 at 4 bits a pixel (found {images})")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    for path in sys.argv[1:]:
        name = os.path.basename(path)
        if name not in PROGRAMS:
            sys.exit(f"not one of the programs: {name}")
        subsystem, internal_name = PROGRAMS[name]
        header_checks(path, subsystem)
        version_checks(path, internal_name)
        icon_checks(path)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
