#!/usr/bin/env python3
"""Deterministic generator of large assembly sources for the benchmark.

Modes:
  generic  directives that qx-as-j6 and GNU as (--32) read alike: labels,
           .byte/.short/.long/.quad with constants, parenthesised expressions
           and label differences, .ascii/.asciz, .uleb128/.sleb128, .space,
           .fill, .p2align, .globl, .set and references to undefined symbols.
  symbols  the same language, symbol-heavy: half the lines are labels, most
           of the rest label differences.
  data     the same language, data-heavy, as compilers write tables and
           strings: mostly .byte/.short/.long/.quad lists of plain constants,
           strings, a few labels and references.
  j6       J6 code: paragraphs of commands in every operand form, marks,
           registers, value operands referring to labels and undefined
           symbols (qx-as-j6 only).
  x86      a plain x86 instruction mix for GNU as, used as a reference line
           of the same length next to the J6 mix.

The output depends only on (mode, lines, seed) and this file: same seed, same
bytes. For the two data mixes --expect-dir writes the bytes that .data,
.rodata and .text must hold in the object, computed by a model of both
assemblers' rules, so the mix itself can be checked against GNU as.

Rules that keep the data mixes meaning the same in both assemblers (their
expression grammars group operators differently, and a few operators differ):
  - every binary operation is parenthesised;
  - '>>' only on non-negative values (one shifts arithmetically, the other
    logically), shift counts are small and non-negative, no comparisons, no
    logical operators, no '!', no division by zero;
  - every value fits its field (no truncation warnings), .fill values of
    units wider than 4 bytes fit in 32 bits (GNU as zeroes the upper half);
  - label differences only between labels of one section and only in .long
    and .quad; values of labels or undefined symbols only in .long;
  - labels declared .globl are never referenced (GNU as would relocate
    against the symbol itself, qx-as-j6 against the section);
  - counts, sizes, LEB128 operands and alignments are constants (or .set
    constants), as both evaluate them while reading;
  - .p2align always has an explicit fill other than 0x90 (GNU as pads code
    with no-op instructions otherwise) and a maximum skip of at least 1;
  - comments are only '/* */', the one form both read.
"""

import argparse
import json
import os
import random
import sys

LIMIT = 1 << 62  # bound on every intermediate value of a generated expression

# ---------------------------------------------------------------------------
# Output


class Out:
    """Collects lines and writes them in large pieces."""

    def __init__(self, path):
        self.f = open(path, "w", encoding="ascii", newline="\n") if path != "-" else sys.stdout
        self.buf = []
        self.count = 0

    def line(self, text):
        self.buf.append(text)
        self.count += 1
        if len(self.buf) >= 65536:
            self.flush()

    def flush(self):
        if self.buf:
            self.f.write("\n".join(self.buf))
            self.f.write("\n")
            self.buf = []

    def close(self):
        self.flush()
        if self.f is not sys.stdout:
            self.f.close()


# ---------------------------------------------------------------------------
# Constants and expressions (values computed exactly, C semantics on int64)


def c_div(l, r):
    q = abs(l) // abs(r)
    return -q if (l < 0) != (r < 0) else q


class ExprGen:
    def __init__(self, rng):
        self.rng = rng
        self.constSyms = []  # (name, value) of .set constants defined so far

    def literal(self, v):
        """A literal for v in one of the notations both assemblers read."""
        rng = self.rng
        a = abs(v)
        r = rng.random()
        if r < 0.55:
            t = str(a)
        elif r < 0.80:
            t = hex(a)
        elif r < 0.90:
            t = "0" + oct(a)[2:] if a else "0"
        elif r < 0.96:
            t = "0b" + bin(a)[2:]
        elif 48 <= a <= 57 or 65 <= a <= 90 or 97 <= a <= 122:
            t = "'" + chr(a)
        else:
            t = str(a)
        return t if v >= 0 else "(-" + t + ")"

    def leaf(self, lo, hi, leb=False):
        rng = self.rng
        if self.constSyms and not leb and rng.random() < 0.08:
            name, v = self.constSyms[rng.randrange(len(self.constSyms))]
            if lo <= v <= hi:
                return name, v
        # mostly small values, so that operators have room to work
        if rng.random() < 0.7:
            sl, sh = max(lo, -300), min(hi, 4000)
            if sl <= sh:
                v = rng.randint(sl, sh)
                return self.literal(v), v
        v = rng.randint(lo, hi)
        return self.literal(v), v

    def expr(self, lo, hi, depth, leb=False):
        """An expression text and its value, the value within [lo, hi].

        With `leb` the operands of every operator other than '+', '-' and
        the prefix ones are non-negative, and no .set symbol is used: GNU as
        keeps a signedness flag with a constant that only LEB128 encoding
        reads, and '(2 | (-3))' or '(3 * (-2))' come out there as the
        unsigned 64-bit pattern instead of the negative number."""
        rng = self.rng
        if depth <= 0 or rng.random() < 0.25:
            return self.leaf(lo, hi, leb)
        for _ in range(6):
            res = self._op(lo, hi, depth, leb)
            if res is not None and lo <= res[1] <= hi:
                return res
        return self.leaf(lo, hi, leb)

    def _op(self, lo, hi, depth, leb):
        rng = self.rng
        op = rng.choice(OPS)
        sub = (0, 100000) if leb and op not in ("+", "-") else (-100000, 100000)
        if op in ("-u", "~"):
            if op == "-u":
                t, v = self.expr(-hi, -lo, depth - 1, leb)
                return "(-" + t + ")", -v
            t, v = self.expr(~hi, ~lo, depth - 1, leb)
            return "(~" + t + ")", ~v
        if op == "<<":
            lt, lv = self.expr(0, 1 << 20, depth - 1, leb)
            sh = rng.randint(0, 24)
            v = lv << sh
            if v >= LIMIT:
                return None
            return "(" + lt + " << " + self.literal(sh) + ")", v
        if op == ">>":
            sh = rng.randint(0, 12)
            lt, lv = self.expr(0, min(LIMIT - 1, max(0, hi) << sh), depth - 1, leb)
            return "(" + lt + " >> " + self.literal(sh) + ")", lv >> sh
        lt, lv = self.expr(sub[0], sub[1], depth - 1, leb)
        rt, rv = self.expr(sub[0], sub[1], depth - 1, leb)
        if op == "+":
            v = lv + rv
        elif op == "-":
            v = lv - rv
        elif op == "*":
            v = lv * rv
        elif op == "/":
            if rv == 0:
                return None
            v = c_div(lv, rv)
        elif op == "%":
            if rv == 0:
                return None
            v = lv - rv * c_div(lv, rv)
        elif op == "&":
            v = lv & rv
        elif op == "|":
            v = lv | rv
        else:
            v = lv ^ rv
        if not -LIMIT < v < LIMIT:
            return None
        return "(" + lt + " " + op + " " + rt + ")", v


OPS = ["+", "+", "-", "-", "*", "/", "%", "&", "|", "^", "<<", ">>", "-u", "~"]

RANGES = {
    1: (-128, 255),
    2: (-32768, 65535),
    4: (-(1 << 31), (1 << 32) - 1),
    8: (-LIMIT + 1, LIMIT - 1),
}


def uleb(v):
    out = bytearray()
    while True:
        b = v & 0x7F
        v >>= 7
        if v:
            out.append(b | 0x80)
        else:
            out.append(b)
            return out


def sleb(v):
    out = bytearray()
    while True:
        b = v & 0x7F
        v >>= 7
        if (v == 0 and not b & 0x40) or (v == -1 and b & 0x40):
            out.append(b)
            return out
        out.append(b | 0x80)


# ---------------------------------------------------------------------------
# The data mixes (generic and symbols)

SECTIONS = [".data", ".rodata", ".text"]
SECTION_DIRECTIVE = {
    ".data": ".data",
    ".rodata": '.section .rodata, "a", @progbits',
    ".text": ".text",
}
SECTION_WEIGHT = [6, 3, 1]

GENERIC_WEIGHTS = {
    "label": 10, "byte": 9, "short": 7, "long": 8, "long_label": 4, "long_diff": 6,
    "long_undef": 4, "long_setref": 2, "quad": 6, "quad_diff": 2, "ascii": 5,
    "asciz": 5, "uleb": 5, "sleb": 5, "space": 3, "fill": 3, "p2align": 3,
    "globl": 2, "set_const": 3, "set_diff": 2, "section": 3,
}
SYMBOL_WEIGHTS = {
    "label": 100, "long_diff": 50, "quad_diff": 8, "set_diff": 8, "long_setref": 6,
    "long_label": 10, "long_undef": 4, "globl": 4, "byte": 4, "p2align": 2,
    "section": 4,
}

DATA_WEIGHTS = {
    "byte_table": 12, "short_table": 5, "long_table": 10, "quad_table": 4, "ascii": 4,
    "asciz": 4, "byte": 2, "long": 2, "label": 3, "long_label": 1, "long_diff": 1,
    "uleb": 1, "p2align": 1, "section": 1,
}

STRING_CHARS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,:;!?+-*/=<>()[]{}_@#$%&|~'"
STRING_ESCAPES = [("\\n", 10), ("\\t", 9), ("\\\\", 92), ('\\"', 34)]

MAX_PENDING = 4  # forward-referenced labels waiting per section


class DataMix:
    def __init__(self, rng, out, lines, weights):
        self.rng = rng
        self.out = out
        self.lines = lines
        self.e = ExprGen(rng)
        kinds = list(weights)
        self.kinds = kinds
        self.cum = []
        total = 0
        for k in kinds:
            total += weights[k]
            self.cum.append(total)
        self.total = total
        self.handlers = {k: getattr(self, "s_" + k) for k in kinds}
        # model of the object's contents
        self.image = {s: bytearray() for s in SECTIONS}
        self.labelAt = {}  # name -> (section, offset)
        self.fixups = []  # (section, offset, width, a, b, addend): a - b + addend or a + addend
        self.setDiffs = []  # (name, a, b, addend)
        # symbol state
        self.cur = ".text"
        self.defined = {s: [] for s in SECTIONS}  # referable labels, in order
        self.pending = {s: [] for s in SECTIONS}  # referenced, defined later
        self.globalsToDeclare = []
        self.nLabel = 0
        self.nSet = 0
        self.nUndef = max(8, lines // 400)
        self.stats = {"lines": lines, "labels": 0, "label_differences": 0}

    # -- helpers ------------------------------------------------------------

    def emit(self, text):
        self.out.line(text)

    def put(self, data):
        self.image[self.cur] += data

    def put_int(self, v, width):
        self.image[self.cur] += (v & ((1 << (8 * width)) - 1)).to_bytes(width, "little")

    def offset(self):
        return len(self.image[self.cur])

    def new_label_name(self):
        self.nLabel += 1
        return "L%d" % self.nLabel

    def pick_label(self, section, allow_forward=True):
        """A referable label of the section: a recent one, an older one, or a
        forward one that will be defined later. None when there is none."""
        rng = self.rng
        d = self.defined[section]
        p = self.pending[section]
        r = rng.random()
        if allow_forward and (r < 0.15 or not d) and len(p) < MAX_PENDING and self.budget_ok(1):
            name = self.new_label_name()
            p.append(name)
            return name
        if allow_forward and p and r < 0.25:
            return p[rng.randrange(len(p))]
        if not d:
            return None
        if r < 0.7:
            return d[-rng.randint(1, min(len(d), 32))]
        return d[rng.randrange(len(d))]

    def reserve(self):
        return sum(len(p) for p in self.pending.values()) + len(SECTIONS) + 1

    def budget_ok(self, extra):
        return self.out.count + self.reserve() + extra < self.lines

    def undef(self):
        return "ext%d" % self.rng.randrange(self.nUndef)

    def operands(self, maxn):
        return self.rng.randint(1, maxn)

    # -- statements -----------------------------------------------------------

    def s_label(self):
        rng = self.rng
        p = self.pending[self.cur]
        if p and rng.random() < 0.5:
            name = p.pop(rng.randrange(len(p)))
            self.defined[self.cur].append(name)
        elif rng.random() < 0.04:
            # a global label: never referenced, declared before or after
            self.nLabel += 1
            name = "G%d" % self.nLabel
            self.globalsToDeclare.append(name)
        else:
            name = self.new_label_name()
            self.defined[self.cur].append(name)
        self.labelAt[name] = (self.cur, self.offset())
        self.stats["labels"] += 1
        self.emit(name + ":")

    def s_globl(self):
        rng = self.rng
        names = []
        for _ in range(self.operands(3)):
            if self.globalsToDeclare and rng.random() < 0.6:
                names.append(self.globalsToDeclare.pop(rng.randrange(len(self.globalsToDeclare))))
            else:
                names.append(self.undef())
        self.emit(".globl " + ", ".join(names))

    def s_section(self):
        rng = self.rng
        while True:
            s = rng.choices(SECTIONS, SECTION_WEIGHT)[0]
            if s != self.cur:
                break
        self.switch(s)

    def switch(self, s):
        self.cur = s
        self.emit(SECTION_DIRECTIVE[s])

    def int_list(self, directive, width, depth):
        lo, hi = RANGES[width]
        items = []
        for _ in range(self.operands(4)):
            t, v = self.e.expr(lo, hi, self.rng.randint(0, depth))
            self.put_int(v, width)
            items.append(t)
        self.emit(directive + " " + ", ".join(items))

    def table(self, directive, width):
        """A list of plain constants, decimal or hexadecimal, as a compiler
        writes a table: mostly small values, some of any size."""
        rng = self.rng
        lo, hi = RANGES[width]
        items = []
        for _ in range(rng.randint(4, 16)):
            v = rng.randint(0, 255) if rng.random() < 0.6 else rng.randint(max(lo, 0), hi)
            self.put_int(v, width)
            items.append(str(v) if rng.random() < 0.6 else hex(v))
        self.emit(directive + " " + ", ".join(items))

    def s_byte_table(self):
        self.table(".byte", 1)

    def s_short_table(self):
        self.table(".short", 2)

    def s_long_table(self):
        self.table(".long", 4)

    def s_quad_table(self):
        self.table(".quad", 8)

    def s_byte(self):
        self.int_list(".byte", 1, 2)

    def s_short(self):
        self.int_list(".short", 2, 3)

    def s_long(self):
        self.int_list(".long", 4, 3)

    def s_quad(self):
        self.int_list(".quad", 8, 3)

    def diff_operand(self, width):
        """(a - b), optionally with a constant added, between labels of the
        current section; None when the section has no label yet."""
        rng = self.rng
        a = self.pick_label(self.cur)
        b = self.pick_label(self.cur)
        if a is None or b is None:
            return None
        addend = 0
        text = "(" + a + " - " + b + ")"
        if rng.random() < 0.3:
            addend = rng.randint(-64, 64)
            if addend >= 0:
                text = "(" + text + " + " + self.e.literal(addend) + ")"
            else:
                text = "(" + text + " - " + self.e.literal(-addend) + ")"
        self.fixups.append((self.cur, self.offset(), width, a, b, addend))
        self.put_int(0, width)
        self.stats["label_differences"] += 1
        return text

    def diff_list(self, directive, width):
        items = []
        for _ in range(self.operands(3)):
            t = self.diff_operand(width)
            if t is None:
                break
            items.append(t)
        if items:
            self.emit(directive + " " + ", ".join(items))
        else:
            self.s_label()

    def s_long_diff(self):
        self.diff_list(".long", 4)

    def s_quad_diff(self):
        self.diff_list(".quad", 8)

    def s_long_label(self):
        rng = self.rng
        items = []
        for _ in range(self.operands(3)):
            sec = rng.choices(SECTIONS, SECTION_WEIGHT)[0]
            a = self.pick_label(sec)
            if a is None:
                continue
            addend = rng.randint(0, 64) if rng.random() < 0.4 else 0
            items.append("(" + a + " + " + self.e.literal(addend) + ")" if addend else a)
            self.fixups.append((self.cur, self.offset(), 4, a, None, addend))
            self.put_int(0, 4)
        if items:
            self.emit(".long " + ", ".join(items))
        else:
            self.s_label()

    def s_long_undef(self):
        rng = self.rng
        items = []
        for _ in range(self.operands(3)):
            name = self.undef()
            r = rng.random()
            if r < 0.5:
                items.append(name)
                self.put_int(0, 4)
            else:
                addend = rng.randint(1, 1 << 16)
                op = " + " if r < 0.8 else " - "
                items.append("(" + name + op + self.e.literal(addend) + ")")
                self.put_int(addend if op == " + " else -addend, 4)
        self.emit(".long " + ", ".join(items))

    def s_set_const(self):
        self.nSet += 1
        name = "K%d" % self.nSet
        t, v = self.e.expr(-(1 << 20), 1 << 20, self.rng.randint(0, 3))
        self.e.constSyms.append((name, v))
        self.emit(".set " + name + ", " + t)

    def s_set_diff(self):
        a = self.pick_label(self.cur)
        b = self.pick_label(self.cur)
        if a is None or b is None:
            return self.s_label()
        self.nSet += 1
        name = "D%d" % self.nSet
        self.setDiffs.append((name, a, b, 0))
        self.emit(".set " + name + ", (" + a + " - " + b + ")")

    def s_long_setref(self):
        rng = self.rng
        if not self.setDiffs:
            return self.s_long()
        items = []
        for _ in range(self.operands(3)):
            name, a, b, addend = self.setDiffs[-rng.randint(1, min(len(self.setDiffs), 16))]
            items.append(name)
            self.fixups.append((self.cur, self.offset(), 4, a, b, addend))
            self.put_int(0, 4)
        self.emit(".long " + ", ".join(items))

    def string(self):
        rng = self.rng
        n = rng.randint(0, 40)
        text = []
        data = bytearray()
        for _ in range(n):
            r = rng.random()
            if r < 0.06:
                t, b = STRING_ESCAPES[rng.randrange(len(STRING_ESCAPES))]
            elif r < 0.09:
                b = rng.randint(0, 255)
                t = "\\%03o" % b
            else:
                t = STRING_CHARS[rng.randrange(len(STRING_CHARS))]
                b = ord(t)
            text.append(t)
            data.append(b)
        return '"' + "".join(text) + '"', data

    def string_list(self, directive, terminated):
        items = []
        for _ in range(self.operands(3)):
            t, data = self.string()
            if terminated:
                data.append(0)
            self.put(data)
            items.append(t)
        self.emit(directive + " " + ", ".join(items))

    def s_ascii(self):
        self.string_list(".ascii", False)

    def s_asciz(self):
        self.string_list(".asciz", True)

    def leb_list(self, directive, signed):
        rng = self.rng
        items = []
        for _ in range(self.operands(4)):
            if signed:
                t, v = self.e.expr(-(1 << 40), 1 << 40, rng.randint(0, 2), True)
                self.put(sleb(v))
            else:
                t, v = self.e.expr(0, 1 << 40, rng.randint(0, 2), True)
                self.put(uleb(v))
            items.append(t)
        self.emit(directive + " " + ", ".join(items))

    def s_uleb(self):
        self.leb_list(".uleb128", False)

    def s_sleb(self):
        self.leb_list(".sleb128", True)

    def s_space(self):
        rng = self.rng
        n = rng.randint(1, 48)
        if rng.random() < 0.3:
            self.put(bytes(n))
            self.emit(".space " + self.e.literal(n))
        else:
            fill = rng.randint(0, 255)
            self.put(bytes([fill]) * n)
            self.emit(".space " + self.e.literal(n) + ", " + self.e.literal(fill))

    def s_fill(self):
        rng = self.rng
        repeat = rng.randint(1, 8)
        r = rng.random()
        if r < 0.15:
            self.put(bytes(repeat))
            self.emit(".fill " + self.e.literal(repeat))
            return
        size = rng.choice([1, 2, 3, 4, 4, 5, 8, 8])
        if r < 0.3:
            self.put(bytes(repeat * size))
            self.emit(".fill " + self.e.literal(repeat) + ", " + self.e.literal(size))
            return
        top = (1 << (8 * min(size, 4))) - 1
        t, v = self.e.expr(0, top, rng.randint(0, 2))
        self.put(v.to_bytes(size, "little") * repeat)
        self.emit(".fill " + self.e.literal(repeat) + ", " + self.e.literal(size) + ", " + t)

    def s_p2align(self):
        rng = self.rng
        power = rng.choice([0, 1, 2, 2, 3, 3, 4, 5])
        # GNU as pads a code section with multi-byte no-ops when asked for the
        # one-byte no-op 0x90
        fill = rng.randint(0, 254)
        fill += fill >= 0x90
        align = 1 << power
        pad = -self.offset() % align
        text = ".p2align " + self.e.literal(power) + ", " + self.e.literal(fill)
        if power and rng.random() < 0.25:
            maxSkip = rng.randint(1, align - 1) if align > 2 else 1
            text += ", " + self.e.literal(maxSkip)
            if pad > maxSkip:
                pad = 0
        self.put(bytes([fill]) * pad)
        self.emit(text)

    # -- driver -------------------------------------------------------------

    def run(self, header):
        rng = self.rng
        self.emit(header)
        self.switch(".data")
        while self.out.count + self.reserve() < self.lines:
            k = self.kinds[bisect_right(self.cum, rng.randrange(self.total))]
            self.handlers[k]()
        # define every forward-referenced label, then pad to the exact length
        for s in SECTIONS:
            if self.pending[s]:
                if self.cur != s:
                    self.switch(s)
                for name in self.pending[s]:
                    self.labelAt[name] = (s, self.offset())
                    self.defined[s].append(name)
                    self.stats["labels"] += 1
                    self.emit(name + ":")
                self.pending[s] = []
        while self.out.count < self.lines:
            self.s_byte()
        # resolve label values in the model
        for sec, off, width, a, b, addend in self.fixups:
            va = self.labelAt[a][1]
            v = va - self.labelAt[b][1] + addend if b else va + addend
            self.image[sec][off:off + width] = (v & ((1 << (8 * width)) - 1)).to_bytes(width, "little")

    def write_expect(self, directory):
        os.makedirs(directory, exist_ok=True)
        for s in SECTIONS:
            with open(os.path.join(directory, s.lstrip(".") + ".bin"), "wb") as f:
                f.write(self.image[s])


def bisect_right(a, x):
    lo, hi = 0, len(a)
    while lo < hi:
        mid = (lo + hi) // 2
        if x < a[mid]:
            hi = mid
        else:
            lo = mid + 1
    return lo


# ---------------------------------------------------------------------------
# J6 code

# base name, tag, has result, suffixes
J6_COMMANDS = [
    ("load", "ARG1", True, "_b _s _l _q"),
    ("loadu", "ARG1", True, "_b _s _l _q _ps _pl"),
    ("srd", "ARG2", False, "_q"),
    ("dload", "ARG1", True, "_b _s _l _q"),
    ("dloadu", "ARG1", True, "_b _s _l _q _ps _pl"),
    ("tas", "ARG2", True, "_b _s _l _q _ps _pl"),
    ("dtas", "ARG2", True, "_b _s _l _q _ps _pl"),
    ("wr", "ARG2", False, "_b _s _l _q _ps _pl"),
    ("dwr", "ARG2", False, "_b _s _l _q _ps _pl"),
    ("mod", "ARG2", False, "_b _s _l _q _ps _pl"),
    ("dmod", "ARG2", False, "_b _s _l _q _ps _pl"),
    ("move", "ARG2", False, "_q"),
    ("swr", "ARG2", False, "_q"),
    ("getrg", "GETRG", True, "_b _s _l _q"),
    ("setrg", "SETMODRG", False, "_q"),
    ("modrg", "SETMODRG", False, "_l"),
    ("setjt", "ARG2", False, "_l"),
    ("setjf", "ARG2", False, "_l"),
    ("setjelse", "ARG1", False, "_l"),
    ("setjcnt", "SETMODRG", False, "_l"),
    ("add", "ARG2", True, "_b _s _l _q _pb _ps _pl _f _d _pf"),
    ("of", "ARG2", True, "_q"),
    ("cr", "ARG2", True, "_q"),
    ("sub", "ARG2", True, "_b _s _l _q _pb _ps _pl _f _d _pf"),
    ("max", "ARG2", True, "_b _s _l _q _pb _ps _pl _f _d _pf"),
    ("maxu", "ARG2", True, "_b _s _l _q _pb _ps _pl"),
    ("min", "ARG2", True, "_b _s _l _q _pb _ps _pl _f _d _pf"),
    ("minu", "ARG2", True, "_b _s _l _q _pb _ps _pl"),
    ("abs", "ARG1", True, "_b _s _l _q _pb _ps _pl _f _d _pf"),
    ("mul", "ARG2", True, "_l _pb _ps _pl _f _d _pf"),
    ("mulu", "ARG2", True, "_l _pb _ps _pl"),
    ("mac", "ARG2", False, "_l _pb _ps _pl _f _d _pf"),
    ("macu", "ARG2", False, "_l _pb _ps _pl"),
    ("divrem", "ARG2", True, "_l"),
    ("divremu", "ARG2", True, "_l"),
    ("ge", "ARG2", True, "_b _s _l _q _pb _ps _pl _f _d _pf"),
    ("lt", "ARG2", True, "_b _s _l _q _pb _ps _pl _f _d _pf"),
    ("geu", "ARG2", True, "_b _s _l _q _pb _ps _pl"),
    ("ltu", "ARG2", True, "_b _s _l _q _pb _ps _pl"),
    ("patch", "ARG2", True, "_q"),
    ("pack", "ARG2", True, "_q"),
    ("and", "ARG2", True, "_b _s _l _q"),
    ("or", "ARG2", True, "_b _s _l _q"),
    ("xor", "ARG2", True, "_b _s _l _q"),
    ("not", "ARG1", True, "_b _s _l _q"),
    ("andnot", "ARG2", True, "_b _s _l _q"),
    ("xorrol1", "ARG2", True, "_b _s _l _q"),
    ("ctz", "ARG1", True, "_l _q"),
    ("clz", "ARG1", True, "_l _q"),
    ("sll", "ARG2", True, "_b _s _l _q _pb _ps _pl"),
    ("slr", "ARG2", True, "_b _s _l _q _pb _ps _pl"),
    ("sar", "ARG2", True, "_b _s _l _q _pb _ps _pl"),
    ("rol", "ARG2", True, "_b _s _l _q _pb _ps _pl"),
    ("ror", "ARG2", True, "_b _s _l _q _pb _ps _pl"),
    ("sllcn", "IMM", True, "_b _s _l _q"),
    ("slrcn", "IMM", True, "_b _s _l _q"),
    ("sarcn", "IMM", True, "_b _s _l _q"),
    ("rolcn", "IMM", True, "_b _s _l _q"),
    ("rorcn", "IMM", True, "_b _s _l _q"),
    ("st", "ARG2", True, "_b _s _l _q"),
    ("sf", "ARG2", True, "_b _s _l _q"),
    ("bc", "ARG1", True, "_l _q"),
    ("expbs", "ARG2", True, "_l"),
    ("expb", "ARG2", True, "_l"),
    ("pckbs", "ARG2", True, "_q"),
    ("pckb", "ARG2", True, "_q"),
    ("bswap", "ARG1", True, "_b _s _l _q _pb _ps _pl"),
    ("cmul", "ARG2", True, "_pf"),
    ("cmac", "ARG2", False, "_pf"),
    ("div", "ARG2", True, "_f _d"),
    ("sqrt", "ARG1", True, "_f _d"),
    ("cif", "ARG1", True, "_f"),
    ("cfi", "ARG1", True, "_f"),
    ("cfd", "ARG1", True, "_f"),
    ("cdf", "ARG1", True, "_d"),
]

J6_REGISTERS = ["PSW", "RETA", "NXTP", "BP", "SP", "RETV", "AOR"] + ["GPR%d" % i for i in range(25)]
J6_TAG_WEIGHT = {"ARG2": 60, "ARG1": 20, "IMM": 8, "SETMODRG": 6, "GETRG": 6}
SWITCHBOARD_SPACE = 63


class J6Mix:
    def __init__(self, rng, out, lines):
        self.rng = rng
        self.out = out
        self.lines = lines
        self.e = ExprGen(rng)
        self.byTag = {t: [] for t in J6_TAG_WEIGHT}
        for base, tag, result, suffixes in J6_COMMANDS:
            for s in suffixes.split():
                self.byTag[tag].append((base + s, result))
        self.tags = list(J6_TAG_WEIGHT)
        self.tagWeights = [J6_TAG_WEIGHT[t] for t in self.tags]
        self.nPara = 0
        self.paraLabels = []
        self.dataLabels = []
        self.nUndef = max(8, lines // 400)
        self.stats = {"lines": lines, "commands": 0, "paragraphs": 0, "marks": 0}

    def emit(self, text):
        self.out.line(text)

    # -- operands -----------------------------------------------------------

    def value_expr(self):
        rng = self.rng
        r = rng.random()
        if r < 0.45:
            return self.e.expr(-(1 << 31), (1 << 32) - 1, rng.randint(0, 2))[0]
        if r < 0.65 and self.paraLabels:
            a = self.paraLabels[-rng.randint(1, min(len(self.paraLabels), 64))]
            if rng.random() < 0.3:
                return "(" + a + " + " + self.e.literal(rng.randint(0, 255)) + ")"
            return a
        if r < 0.75 and len(self.paraLabels) > 1:
            a = self.paraLabels[-rng.randint(1, min(len(self.paraLabels), 64))]
            b = self.paraLabels[-rng.randint(1, min(len(self.paraLabels), 64))]
            return "(" + a + " - " + b + ")"
        if r < 0.8 and self.dataLabels:
            return self.dataLabels[rng.randrange(len(self.dataLabels))]
        name = "ext%d" % rng.randrange(self.nUndef)
        if rng.random() < 0.3:
            return "(" + name + " + " + self.e.literal(rng.randint(1, 4096)) + ")"
        return name

    def register(self, base):
        """'#' and a register by name or number; a base register is never PSW."""
        rng = self.rng
        n = rng.randint(1 if base else 0, 31)
        if rng.random() < 0.2:
            return "#" + str(n)
        return "#" + J6_REGISTERS[n]

    def value_form(self):
        """An operand of the value forms: expression, register and expression,
        or either of them in brackets."""
        rng = self.rng
        r = rng.random()
        if r < 0.45:
            return self.value_expr()
        if r < 0.60:
            return "[" + self.value_expr() + "]"
        if r < 0.75:
            sep = ", " if rng.random() < 0.7 else " "
            return self.register(True) + sep + self.value_expr()
        if r < 0.95:
            sep = ", " if rng.random() < 0.7 else " "
            return "[" + self.register(True) + sep + self.value_expr() + "]"
        if r < 0.98:
            return "[" + self.register(True) + "]"
        return "[]"

    def switchboard(self):
        """'@' with a distance or a mark naming an earlier command of this
        paragraph that has a result, within the switchboard; None if none."""
        rng = self.rng
        cmds = self.cmds
        i = len(cmds)
        if self.marks and rng.random() < 0.2:
            name = rng.choice(list(self.marks))
            j = self.marks[name]
            if i - j <= SWITCHBOARD_SPACE and cmds[j]:
                return "@" + name
        limit = min(i, SWITCHBOARD_SPACE)
        for _ in range(4):
            if limit < 1:
                return None
            n = rng.randint(1, min(limit, 4)) if rng.random() < 0.7 else rng.randint(1, limit)
            if cmds[i - n]:
                return "@" + str(n)
        for n in range(1, limit + 1):
            if cmds[i - n]:
                return "@" + str(n)
        return None

    def any_form(self):
        rng = self.rng
        r = rng.random()
        if r < 0.55:
            sb = self.switchboard()
            if sb is not None:
                return sb if r < 0.45 else "[" + sb + "]"
        return self.value_form()

    # -- commands -----------------------------------------------------------

    def command(self):
        rng = self.rng
        while True:
            tag = rng.choices(self.tags, self.tagWeights)[0]
            name, result = rng.choice(self.byTag[tag])
            if tag == "ARG1":
                text = name + " " + self.any_form()
            elif tag == "ARG2":
                sb = self.switchboard() if rng.random() < 0.7 else None
                if sb is not None:
                    text = name + " " + sb + ", " + self.any_form()
                else:
                    text = name + " " + self.value_form() + ", " + self.value_form()
            elif tag == "IMM":
                sb = self.switchboard()
                if sb is None:
                    continue
                text = name + " " + sb + ", " + self.e.expr(0, 63, rng.randint(0, 1))[0]
            elif tag == "SETMODRG":
                text = name + " " + self.register(False) + ", " + self.any_form()
            else:
                text = name + " " + self.register(False)
            return text, result

    def paragraph(self, budget):
        rng = self.rng
        self.nPara += 1
        label = "P%d" % self.nPara
        if rng.random() < 0.05 and budget > 4:
            self.emit(".globl " + label)
            budget -= 1
        self.emit(label + ":")
        self.paraLabels.append(label)
        budget -= 1
        if rng.random() < 0.04 and budget > 3:
            self.emit("Q%d:" % self.nPara)
            budget -= 1
        n = min(rng.randint(1, 40), budget - 1)
        self.cmds = []
        self.marks = {}
        for _ in range(n):
            text, result = self.command()
            prefix = ""
            if rng.random() < 0.12:
                for _ in range(2 if rng.random() < 0.1 else 1):
                    mark = "m%d" % rng.randrange(12)
                    prefix += mark + ":= "
                    self.marks[mark] = len(self.cmds)
                    self.stats["marks"] += 1
            self.emit(prefix + text)
            self.cmds.append(result)
        self.emit("complete")
        self.stats["commands"] += n
        self.stats["paragraphs"] += 1

    def data_interlude(self, budget):
        rng = self.rng
        self.emit(".data")
        k = min(rng.randint(1, 3), budget - 2)
        for _ in range(k):
            name = "T%d" % (len(self.dataLabels) + 1)
            self.dataLabels.append(name)
            items = [self.value_expr() for _ in range(rng.randint(1, 3))]
            self.emit(name + ": .long " + ", ".join(items))
        self.emit(".text")

    def run(self, header):
        self.emit(header)
        self.emit(".text")
        while True:
            left = self.lines - self.out.count
            if left < 3:
                break
            if self.rng.random() < 0.03 and left >= 6:
                self.data_interlude(left)
            else:
                self.paragraph(left)
        while self.out.count < self.lines:
            self.emit(".p2align 2, 0")


# ---------------------------------------------------------------------------
# x86 reference mix for GNU as

X86_REGS = ["%eax", "%ebx", "%ecx", "%edx", "%esi", "%edi", "%ebp"]


class X86Mix:
    def __init__(self, rng, out, lines):
        self.rng = rng
        self.out = out
        self.lines = lines
        self.labels = []
        self.stats = {"lines": lines, "instructions": 0}

    def insn(self):
        rng = self.rng
        r = rng.random()
        a = rng.choice(X86_REGS)
        b = rng.choice(X86_REGS)
        if r < 0.15:
            return "movl $%d, %s" % (rng.randint(-1000, 1 << 20), a)
        if r < 0.35:
            return "%s %s, %s" % (rng.choice(["movl", "addl", "subl", "andl", "orl", "xorl", "cmpl"]), a, b)
        if r < 0.45:
            return "%s $%d, %s" % (rng.choice(["addl", "subl", "andl", "cmpl"]), rng.randint(-200, 5000), a)
        if r < 0.55:
            return "movl %d(%s), %s" % (rng.randint(-64, 4096), a, b)
        if r < 0.62:
            return "movl %s, %d(%s)" % (a, rng.randint(-64, 4096), b)
        if r < 0.67:
            return "leal %d(%s,%s,%d), %s" % (rng.randint(0, 255), a, b, rng.choice([1, 2, 4, 8]), a)
        if r < 0.72:
            return rng.choice(["pushl ", "popl ", "incl ", "decl "]) + a
        if r < 0.76:
            return "shll $%d, %s" % (rng.randint(1, 31), a)
        if r < 0.88 and self.labels:
            target = self.labels[-rng.randint(1, min(len(self.labels), 200))]
            return rng.choice(["jmp ", "jne ", "je ", "jl "]) + target
        if r < 0.95:
            return "call ext%d" % rng.randrange(max(8, self.lines // 400))
        return "ret"

    def run(self, header):
        rng = self.rng
        self.out.line(header)
        self.out.line(".text")
        while self.out.count < self.lines:
            if rng.random() < 0.1:
                name = "X%d" % (len(self.labels) + 1)
                self.labels.append(name)
                self.out.line(name + ":")
            else:
                self.out.line(self.insn())
                self.stats["instructions"] += 1


# ---------------------------------------------------------------------------


def generate(mode, lines, seed, path, expect_dir=None, stats_path=None):
    """Writes the source of `mode` with exactly `lines` lines to `path`."""
    if lines < 16:
        raise ValueError("at least 16 lines")
    rng = random.Random("%s:%d" % (mode, seed))
    out = Out(path)
    header = "/* qx-as-j6 benchmark source: mode %s, %d lines, seed %d */" % (mode, lines, seed)
    if mode == "generic":
        gen = DataMix(rng, out, lines, GENERIC_WEIGHTS)
    elif mode == "symbols":
        gen = DataMix(rng, out, lines, SYMBOL_WEIGHTS)
    elif mode == "data":
        gen = DataMix(rng, out, lines, DATA_WEIGHTS)
    elif mode == "j6":
        gen = J6Mix(rng, out, lines)
    elif mode == "x86":
        gen = X86Mix(rng, out, lines)
    else:
        raise ValueError("unknown mode " + mode)
    gen.run(header)
    out.close()
    assert out.count == lines, (out.count, lines)
    if expect_dir:
        if not isinstance(gen, DataMix):
            raise ValueError("--expect-dir is only for the data mixes (generic, symbols, data)")
        gen.write_expect(expect_dir)
    if stats_path:
        with open(stats_path, "w") as f:
            json.dump(dict(gen.stats, mode=mode, seed=seed), f, indent=1, sort_keys=True)
    return gen.stats


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--mode", required=True, choices=["generic", "symbols", "data", "j6", "x86"])
    ap.add_argument("--lines", type=int, required=True, help="exact number of lines to write")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("-o", "--output", default="-", help="source file to write (default: standard output)")
    ap.add_argument("--expect-dir", help="write the expected section bytes (data.bin, rodata.bin, text.bin) here")
    ap.add_argument("--stats", help="write counts (lines, labels, commands...) as JSON here")
    args = ap.parse_args()
    generate(args.mode, args.lines, args.seed, args.output, args.expect_dir, args.stats)


if __name__ == "__main__":
    main()
