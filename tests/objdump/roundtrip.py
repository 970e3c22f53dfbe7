#!/usr/bin/env python3
"""Round trip of the disassembler through the assembler.

Every golden test source that assembles without errors, and a J6 mix made
by bench/gen.py, is assembled; the disassembly of each object is turned back
into a source by the documented rule (a label line "00000010 <name>:"
becomes "name:", "Disassembly of section X:" a .section directive, and a
line of code loses its first two tab-separated fields); that source is
assembled, and each executable section of the second object must hold the
same bytes and the same relocations (offset, type and symbol name, in
order) as in the first. It checks the encoder and the decoder against each
other: a field decoded wrong, or printed in a syntax the assembler reads
otherwise, changes a byte.

A command printed where no paragraph is open (code after data, or a
paragraph whose label is local and so not in the symbol table) gets a local
label of its own, since a paragraph opens at a label.

    roundtrip.py --qxas AS --objdump OBJDUMP --tests DIR --gen GEN.py \\
                 --lines N --work DIR
"""

import argparse
import os
import re
import struct
import subprocess
import sys

LABEL = re.compile(r"^[0-9a-f]{8} <(.*)>:$")
SECTION = re.compile(r"^Disassembly of section (.*):$")
CODE = re.compile(r"^[^\t]*\t[^\t]*\t(.*)$")


def turn_back(listing):
    """The source of a disassembly listing."""
    out = []
    open_paragraph = False
    synthetic = 0
    for line in listing.splitlines():
        m = LABEL.match(line)
        if m:
            out.append(m.group(1) + ":")
            open_paragraph = True
            continue
        m = SECTION.match(line)
        if m:
            out.append('\t.section %s, "ax"' % m.group(1))
            continue
        m = CODE.match(line)
        if not m:
            continue
        text = m.group(1)
        statement = text.split(";", 1)[0].strip()
        if statement == "complete":
            open_paragraph = False
        elif not statement.startswith(".") and not open_paragraph:
            synthetic += 1
            out.append(".Lroundtrip%d:" % synthetic)
            open_paragraph = True
        out.append("\t" + text)
    return "\n".join(out) + "\n"


def read_elf(path):
    """Executable sections of a 32-bit little-endian ELF object: name ->
    (bytes, [(offset, type, symbol name)])."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:4] == b"\x7fELF" and data[4] == 1 and data[5] == 1, path
    shoff, = struct.unpack_from("<I", data, 32)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 46)
    headers = [struct.unpack_from("<10I", data, shoff + i * shentsize) for i in range(shnum)]

    def string(table, offset):
        base = headers[table][4] + offset
        return data[base:data.index(b"\0", base)].decode("latin-1")

    names = [string(shstrndx, h[0]) for h in headers]
    symbols = {}

    def symbol_names(index):
        if index not in symbols:
            h = headers[index]
            entries = []
            for i in range(h[5] // 16):
                st_name, _, _, st_info, _, st_shndx = struct.unpack_from("<IIIBBH", data, h[4] + 16 * i)
                name = string(h[6], st_name) if st_name else ""
                if not name and (st_info & 0xF) == 3:
                    name = names[st_shndx]
                entries.append(name)
            symbols[index] = entries
        return symbols[index]

    sections = {}
    for i, h in enumerate(headers):
        if h[2] & 4 and h[1] != 8 and h[5]:  # SHF_EXECINSTR with contents
            sections[names[i]] = (data[h[4]:h[4] + h[5]], [])
    for i, h in enumerate(headers):
        if h[1] == 9 and names[h[7]] in sections:  # SHT_REL
            syms = symbol_names(h[6])
            relocations = sections[names[h[7]]][1]
            for k in range(h[5] // 8):
                offset, info = struct.unpack_from("<II", data, h[4] + 8 * k)
                relocations.append((offset, info & 0xFF, syms[info >> 8]))
    return sections


def run(command, cwd=None, timeout=600):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=timeout)


def round_trip(args, obj, stem, totals):
    """Problems found turning `obj` back; empty when it round-trips. Adds
    what was compared to `totals`."""
    listing = run([args.objdump, "-d", obj])
    if listing.returncode != 0:
        return ["disassembly failed: " + listing.stderr.decode(errors="replace")]
    source = os.path.join(args.work, stem + ".rt.s")
    with open(source, "w") as f:
        f.write(turn_back(listing.stdout.decode()))
    again = source[:-2] + ".o"
    result = run([args.qxas, source, "-o", again])
    if result.returncode != 0:
        errors = [l for l in result.stderr.decode(errors="replace").splitlines() if "error:" in l]
        return ["the turned-back source %s does not assemble: %s" % (source, "; ".join(errors[:3]))]
    first, second = read_elf(obj), read_elf(again)
    problems = []
    for name, (code, relocations) in first.items():
        totals["sections"] += 1
        totals["bytes"] += len(code)
        totals["relocations"] += len(relocations)
        if name not in second:
            problems.append("%s: no section %s" % (again, name))
            continue
        code2, relocations2 = second[name]
        if code != code2:
            at = next((i for i in range(min(len(code), len(code2))) if code[i] != code2[i]),
                      min(len(code), len(code2)))
            problems.append("%s: %s differs from offset 0x%x (%d bytes, then %d)"
                            % (source, name, at, len(code), len(code2)))
        if relocations != relocations2:
            at = next((i for i in range(min(len(relocations), len(relocations2)))
                       if relocations[i] != relocations2[i]), None)
            problems.append("%s: relocations of %s differ%s" % (
                source, name, "" if at is None else ": %s, then %s" % (relocations[at], relocations2[at])))
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--qxas", required=True)
    ap.add_argument("--objdump", required=True)
    ap.add_argument("--tests", required=True, help="folder of the golden tests")
    ap.add_argument("--gen", required=True, help="bench/gen.py")
    ap.add_argument("--lines", type=int, default=100000, help="lines of the J6 mix")
    ap.add_argument("--work", required=True, help="scratch folder")
    args = ap.parse_args()
    args.qxas, args.objdump = os.path.abspath(args.qxas), os.path.abspath(args.objdump)
    os.makedirs(args.work, exist_ok=True)
    args.work = os.path.abspath(args.work)

    objects = []
    skipped = 0
    for root, dirs, files in os.walk(args.tests):
        dirs[:] = sorted(d for d in dirs if d not in ("inputs", "Inputs", "Output"))
        for name in sorted(files):
            if not name.endswith(".s"):
                continue
            path = os.path.join(root, name)
            stem = os.path.relpath(path, args.tests)[:-2].replace(os.sep, "_")
            obj = os.path.join(args.work, stem + ".o")
            # Sources include their inputs relative to their own folder.
            try:
                result = run([args.qxas, name, "-o", obj], cwd=root, timeout=120)
            except subprocess.TimeoutExpired:
                result = None
            if result is None or result.returncode != 0:
                skipped += 1
                continue
            objects.append((obj, stem))
    mix = os.path.join(args.work, "j6_mix.s")
    subprocess.run([sys.executable, args.gen, "--mode", "j6", "--lines", str(args.lines),
                    "-o", mix], check=True)
    obj = mix[:-2] + ".o"
    result = run([args.qxas, mix, "-o", obj])
    if result.returncode != 0:
        print("the J6 mix does not assemble:", result.stderr.decode(errors="replace")[:2000])
        return 1
    objects.append((obj, "j6_mix"))

    failed = 0
    totals = {"sections": 0, "bytes": 0, "relocations": 0}
    for obj, stem in objects:
        problems = round_trip(args, obj, stem, totals)
        for p in problems:
            print("FAIL", p)
        failed += bool(problems)
    print("%d objects round-tripped, %d failed (%d executable sections, %d bytes, %d relocations "
          "compared); %d golden sources skipped (they do not assemble)"
          % (len(objects) - failed, failed, totals["sections"], totals["bytes"],
             totals["relocations"], skipped))
    return 1 if failed or not totals["bytes"] else 0


if __name__ == "__main__":
    sys.exit(main())
