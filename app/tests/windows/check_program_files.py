#!/usr/bin/env python3
"""Checks what the Windows program files carry: a PE32 GUI program for i386 with its
subsystem version and nothing to import but the system's own libraries, the version
record, and the icon of two 16-colour images; and, for these two and the console program
vavize-frases.exe, the header's promise of ASLR and DEP with the relocation table that
lets the loader move the program.

Usage: check_program_files.py "Vavize Rizi Vidivi.exe" VAVIZE16.EXE vavize-frases.exe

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
CONSOLE_PROGRAMS = {"vavize-frases.exe"}
IMAGE_FILE_RELOCS_STRIPPED = 0x0001
IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE = 0x0040  # ASLR
IMAGE_DLLCHARACTERISTICS_NX_COMPAT = 0x0100     # DEP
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


def hardening_checks(path):
    """ASLR and DEP as the PE header states them, read from the header itself."""
    name = os.path.basename(path)
    with open(path, "rb") as f:
        data = f.read(4096)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        check(False, f"{name}: a PE header")
        return
    characteristics = struct.unpack_from("<H", data, pe + 22)[0]
    optional = pe + 24
    magic, = struct.unpack_from("<H", data, optional)
    check(magic == 0x10B, f"{name}: a PE32 optional header")
    dll_characteristics, = struct.unpack_from("<H", data, optional + 70)
    directories, = struct.unpack_from("<I", data, optional + 92)
    reloc_rva, reloc_size = (struct.unpack_from("<II", data, optional + 96 + 5 * 8)
                             if directories > 5 else (0, 0))
    check(dll_characteristics & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE != 0,
          f"{name}: ASLR (DllCharacteristics 0x{dll_characteristics:04x} has DYNAMIC_BASE)")
    check(dll_characteristics & IMAGE_DLLCHARACTERISTICS_NX_COMPAT != 0,
          f"{name}: DEP (DllCharacteristics 0x{dll_characteristics:04x} has NX_COMPAT)")
    check(characteristics & IMAGE_FILE_RELOCS_STRIPPED == 0 and reloc_rva != 0 and reloc_size > 0,
          f"{name}: a relocation table, so that the program can be moved"
          f" (Characteristics 0x{characteristics:04x}, {reloc_size} bytes of relocations)")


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
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    for path in sys.argv[1:]:
        name = os.path.basename(path)
        if name in CONSOLE_PROGRAMS:
            hardening_checks(path)
            continue
        if name not in PROGRAMS:
            sys.exit(f"not one of the programs: {name}")
        hardening_checks(path)
        subsystem, internal_name = PROGRAMS[name]
        header_checks(path, subsystem)
        version_checks(path, internal_name)
        icon_checks(path)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
