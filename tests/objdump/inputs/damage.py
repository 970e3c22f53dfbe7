#!/usr/bin/env python3
"""Writes a damaged copy of a good 32-bit little-endian ELF object.

    damage.py KIND IN OUT

The kinds are the keys of DAMAGES; each changes one thing, found by the
section names of the object, so the tests stay right when the layout moves.
"""

import struct
import sys


class Elf:
    def __init__(self, data):
        self.d = bytearray(data)
        self.shoff, = struct.unpack_from("<I", self.d, 32)
        self.shnum, self.shstrndx = struct.unpack_from("<HH", self.d, 48)

    def header(self, i):
        return self.shoff + 40 * i

    def field(self, i, n):
        return struct.unpack_from("<I", self.d, self.header(i) + 4 * n)[0]

    def set_field(self, i, n, value):
        struct.pack_into("<I", self.d, self.header(i) + 4 * n, value)

    def name(self, i):
        base = self.field(self.shstrndx, 4) + self.field(i, 0)
        return self.d[base:self.d.index(0, base)].decode()

    def section(self, name):
        return next(i for i in range(1, self.shnum) if self.name(i) == name)

    def symbol(self, k):
        """File offset of symbol k."""
        return self.field(self.section(".symtab"), 4) + 16 * k

    def relocation(self, name, k):
        return self.field(self.section(name), 4) + 8 * k


def set32(e, offset, value):
    struct.pack_into("<I", e.d, offset, value)


def set16(e, offset, value):
    struct.pack_into("<H", e.d, offset, value)


def truncate(e, size):
    del e.d[size:]


DAMAGES = {
    "empty": lambda e: truncate(e, 0),
    "magic": lambda e: e.d.__setitem__(1, ord("X")),
    "class": lambda e: e.d.__setitem__(4, 2),
    "byte-order": lambda e: e.d.__setitem__(5, 7),
    "header": lambda e: truncate(e, 40),
    # The section header table comes last but for .shstrtab: cut into it.
    "truncated": lambda e: truncate(e, e.shoff + 40 * e.shnum - 20),
    "shstrndx": lambda e: set16(e, 50, 99),
    "section-name": lambda e: e.set_field(e.section(".text"), 0, 0x7FFF),
    "contents": lambda e: e.set_field(e.section(".data"), 4, len(e.d) - 2),
    "symtab-offset": lambda e: e.set_field(e.section(".symtab"), 4, 0xFFFFFF00),
    "symtab-entry": lambda e: e.set_field(e.section(".symtab"), 9, 0),
    "symbol-name": lambda e: set32(e, e.symbol(4), 0x7FFF),
    "symbol-section": lambda e: set16(e, e.symbol(4) + 14, 99),
    "relocation-symbol": lambda e: set32(e, e.relocation(".rel.text", 0) + 4, (200 << 8) | 3),
    "relocation-offset": lambda e: set32(e, e.relocation(".rel.text", 0), 0x1000),
    "machine": lambda e: set16(e, 18, 3),
    "line-table": lambda e: set32(e, e.field(e.section(".debug_line"), 4), 0xFFFF),
}


def main():
    kind, source, target = sys.argv[1:4]
    with open(source, "rb") as f:
        e = Elf(f.read())
    DAMAGES[kind](e)
    with open(target, "wb") as f:
        f.write(e.d)


if __name__ == "__main__":
    main()
