#!/usr/bin/env python3
"""Checks the release zip: exactly Vennik.exe, ReadMe.txt, its Japanese version
お読みください.txt and Vennik.ini.sample at its top, a name beyond ASCII marked as
UTF-8; the exe stripped of symbols and debug sections, built for the tree's
machine, with the project's version in its version resource; the texts valid
UTF-8 with CRLF line ends and a byte-order mark (so that Notepad reads them as
UTF-8). Prints what it found; exit 1 on a fault."""
import argparse
import struct
import sys
import zipfile

README_JA = "お読みください.txt"
EXPECTED = {"Vennik.exe", "ReadMe.txt", README_JA, "Vennik.ini.sample"}
UTF8_NAME = 0x800  # general-purpose flag bit 11: the entry's name is UTF-8
MACHINES = {"4": 0x014C, "8": 0x8664}  # pointer size -> IMAGE_FILE_MACHINE_I386 / AMD64

faults = []


def fault(text):
    faults.append(text)
    print("FAULT: " + text)


def pe_facts(exe):
    """Machine, symbol table pointer and count, section names."""
    if exe[:2] != b"MZ":
        return None
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    if exe[pe:pe + 4] != b"PE\0\0":
        return None
    machine, sections, _, symtab, symbols, optsize, _ = struct.unpack_from("<HHIIIHH", exe, pe + 4)
    first = pe + 24 + optsize
    names = []
    for i in range(sections):
        name = exe[first + 40 * i:first + 40 * i + 8].rstrip(b"\0").decode("latin-1")
        # A name longer than eight characters is "/offset" into the string table,
        # which follows the symbol table (and stays when the symbols go: .eh_frame
        # of the i686 build is such a name).
        if name.startswith("/") and symtab:
            at = symtab + 18 * symbols + int(name[1:])
            name = exe[at:exe.index(b"\0", at)].decode("latin-1")
        names.append(name)
    return machine, symbols, names


def fixed_version(exe):
    """The file version of VS_FIXEDFILEINFO as (major, minor, patch, build)."""
    at = exe.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        return None
    ms, ls = struct.unpack_from("<II", exe, at + 8)
    return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def check_text(name, data, must_hold):
    if not data.startswith(b"\xef\xbb\xbf"):
        fault(f"{name} has no UTF-8 byte-order mark")
    if data.replace(b"\r\n", b"").count(b"\n") or data.replace(b"\r\n", b"").count(b"\r"):
        fault(f"{name} has line ends other than CRLF")
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError:
        fault(f"{name} is not UTF-8")
        return
    for part in must_hold:
        if part not in text:
            fault(f"{name} does not say {part!r}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zip", required=True)
    ap.add_argument("--version", required=True)
    ap.add_argument("--machine", required=True, choices=MACHINES.keys())
    ap.add_argument("--unstripped", required=True)
    args = ap.parse_args()

    with zipfile.ZipFile(args.zip) as z:
        names = set(z.namelist())
        print(f"{args.zip}: {sorted(names)}")
        # Without the flag, an unzipper reads the name's bytes in its own code page.
        for info in z.infolist():
            if not info.filename.isascii() and not info.flag_bits & UTF8_NAME:
                fault(f"{info.filename!r} is stored without the UTF-8 name flag")
        if names != EXPECTED:
            fault(f"the zip holds {sorted(names)}, not {sorted(EXPECTED)}")
            return 1
        exe = z.read("Vennik.exe")
        readme = z.read("ReadMe.txt")
        readme_ja = z.read(README_JA)
        sample = z.read("Vennik.ini.sample")

    facts = pe_facts(exe)
    if facts is None:
        fault("Vennik.exe is no PE file")
    else:
        machine, symbols, sections = facts
        print(f"Vennik.exe: {len(exe)} bytes, machine {machine:#x}, sections {sections}, symbols {symbols}")
        if machine != MACHINES[args.machine]:
            fault(f"Vennik.exe is for machine {machine:#x}, not {MACHINES[args.machine]:#x}")
        if symbols:
            fault(f"Vennik.exe carries a symbol table ({symbols} symbols)")
        debug = [s for s in sections if s.startswith(".debug") or s.startswith("/")]
        if debug:
            fault(f"Vennik.exe carries debug sections {debug}")
    with open(args.unstripped, "rb") as f:
        built = len(f.read())
    print(f"the tree's own Vennik.exe: {built} bytes")
    if len(exe) >= built:
        fault("the exe in the zip is no smaller than the tree's own")

    major, minor, patch = (int(p) for p in args.version.split("."))
    version = fixed_version(exe)
    print(f"version resource: {version}")
    if version != (major, minor, patch, 0):
        fault(f"the version resource says {version}, not {args.version}")
    if f"{major}.{minor}.{patch}.0".encode("utf-16-le") not in exe:
        fault("the version resource's strings do not carry the version")

    check_text("ReadMe.txt", readme, [args.version, "Vennik の終了", "%APPDATA%\\Vennik\\Vennik.ini"])
    check_text(README_JA, readme_ja, [args.version, "Vennik の終了", "%APPDATA%\\Vennik\\Vennik.ini",
                                      "設定ファイルを開く", "インストール不要"])
    check_text("Vennik.ini.sample", sample, ["[Watch]", "Words = OK, YES, はい", "ButtonClasses = TButton, Button"])

    print("package: " + ("FAILED" if faults else "ok"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
