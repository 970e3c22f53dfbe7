; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=MSG --allow-empty
; MSG-NOT: {{.}}
; RUN: readelf -S -r %t.o | FileCheck %s --match-full-lines
; RUN: readelf -s %t.o | FileCheck %s --check-prefix=SYM --match-full-lines
; RUN: readelf -x .data -x .meta %t.o | FileCheck %s --check-prefix=BYTES
; RUN: readelf -a %t.o 2>&1 >/dev/null | FileCheck %s --check-prefix=CLEAN --allow-empty
; RUN: objdump -h %t.o 2>&1 >/dev/null | FileCheck %s --check-prefix=CLEAN --allow-empty
; CLEAN-NOT: {{.}}
; Relocations: one per value that is not absolute, without addend (the field
; holds it), typed by the field's width. A value in an ordinary section is
; relocated against that section's symbol; an undefined, weak or common
; symbol, or one in a mergeable section, is relocated against itself.
        .text
        .byte 1
        .data
        .long 0, 0
d8:     .long d8
        .quad ext+4
        .short later
; The low byte of a section offset is still relocated, with the 8-bit type.
        .byte d8
        .long wk, cm, .Lm, .Ln+1
; A difference within one section is absolute: no relocation.
        .byte .Lpair-.Lnear
.Lnear: .byte 0
.Lpair: .byte 0
later:  .byte 0
        .weak wk
wk:     .byte 0
        .comm cm, 4
        .section .rodata.str, "aMS", @progbits, 1
        .asciz "a"
.Lm:    .asciz "b"
.Ln:    .asciz "c"
.Lunused: .byte 0
; An unnamed kind of section, after .bss in the header table, gets its own
; relocation section right behind it.
        .section .meta
        .long later, .Lnear
; A symbol equated to an undefined one is relocated through it, with the
; offset in place; it has no section itself and is left out, as is a name
; only asked about in a condition.
        .set alias, ext2+3
        .long alias
        .ifdef onlyasked
        .endif
        .bss
        .space 16
        .section .tail, "a"
        .byte 7

; The fields hold the addends: the offset 8 of d8, 4 for ext+4 (8 bytes),
; later's offset 0x2a, d8's low byte, 0 for wk, cm and .Lm, 1 for .Ln+1;
; then the absolute 1 and the four zero bytes of the labels.
; BYTES:      Hex dump of section '.data':
; BYTES:      0x00000000 00000000 00000000 08000000 04000000
; BYTES-NEXT: 0x00000010 00000000 2a000800 00000000 00000000
; BYTES-NEXT: 0x00000020 00000001 00000001 00000000 ............
; BYTES:      Hex dump of section '.meta':
; BYTES:      0x00000000 2a000000 28000000 03000000 *...(.......

; Each relocation section's header follows its section's; its sh_link is
; .symtab (10) and its sh_info the section it applies to. Entries are 8
; bytes, flag I. In the file the relocation sections come last, right after
; .symtab (0xbf + 0xf0 = 0x1af), in header order.
; CHECK:        [ 1] .text             PROGBITS        00000000 000034 000001 00  AX  0   0  0
; CHECK-NEXT:   [ 2] .data             PROGBITS        00000000 000035 00002c 00  WA  0   0  0
; CHECK-NEXT:   [ 3] .rel.data         REL             00000000 0001af 000040 08   I 10   2  0
; CHECK-NEXT:   [ 4] .bss              NOBITS          00000000 000061 000010 00  WA  0   0  0
; CHECK-NEXT:   [ 5] .rodata.str       PROGBITS        00000000 000061 000007 01 AMS  0   0  0
; CHECK-NEXT:   [ 6] .meta             PROGBITS        00000000 000068 00000c 00      0   0  0
; CHECK-NEXT:   [ 7] .rel.meta         REL             00000000 0001ef 000018 08   I 10   6  0
; CHECK-NEXT:   [ 8] .tail             PROGBITS        00000000 000074 000001 00   A  0   0  0
; CHECK-NEXT:   [ 9] .strtab           STRTAB          00000000 000075 {{[0-9a-f]+}} 00      0   0  1
; CHECK-NEXT:   [10] .symtab           SYMTAB          00000000 0000bf 0000f0 10      9  11  4
; CHECK-NEXT:   [11] .shstrtab         STRTAB          00000000 {{[0-9a-f]+}} {{[0-9a-f]+}} 00      0   0  1

; r_info is the symbol's index times 256 plus the type: 1, 2, 3 and 4 for
; fields of 8, 16, 32 and 64 bits.
; CHECK:      Relocation section '.rel.data' at offset {{.*}} contains 8 entries:
; CHECK-NEXT:  Offset     Info    Type            Sym.Value  Sym. Name
; CHECK-NEXT: 00000008  00000203 unrecognized: 3       00000000   .data
; CHECK-NEXT: 0000000c  00000b04 unrecognized: 4       00000000   ext
; CHECK-NEXT: 00000014  00000202 unrecognized: 2       00000000   .data
; CHECK-NEXT: 00000016  00000201 unrecognized: 1       00000000   .data
; CHECK-NEXT: 00000017  00000e03 unrecognized: 3       0000002b   wk
; CHECK-NEXT: 0000001b  00000c03 unrecognized: 3       00000008   cm
; CHECK-NEXT: 0000001f  00000603 unrecognized: 3       00000002   .Lm
; CHECK-NEXT: 00000023  00000703 unrecognized: 3       00000004   .Ln
; CHECK-EMPTY:
; CHECK-NEXT: Relocation section '.rel.meta' at offset {{.*}} contains 3 entries:
; CHECK-NEXT:  Offset     Info    Type            Sym.Value  Sym. Name
; CHECK-NEXT: 00000000  00000203 unrecognized: 3       00000000   .data
; CHECK-NEXT: 00000004  00000203 unrecognized: 3       00000000   .data
; CHECK-NEXT: 00000008  00000d03 unrecognized: 3       00000000   ext2
; CHECK-NOT: Relocation section

; Locals first, in table order, then globals, then weak symbols; .symtab's
; sh_info (11 above) is the first global. .L labels are dropped unless a
; relocation names them (.Lm and .Ln in the mergeable section).
; SYM:      Symbol table '.symtab' contains 15 entries:
; SYM-NEXT:    Num:    Value  Size Type    Bind   Vis      Ndx Name
; SYM-NEXT:      0: 00000000     0 NOTYPE  LOCAL  DEFAULT  UND {{$}}
; SYM-NEXT:      1: 00000000     0 SECTION LOCAL  DEFAULT    1 .text
; SYM-NEXT:      2: 00000000     0 SECTION LOCAL  DEFAULT    2 .data
; SYM-NEXT:      3: 00000000     0 SECTION LOCAL  DEFAULT    4 .bss
; SYM-NEXT:      4: 00000008     0 NOTYPE  LOCAL  DEFAULT    2 d8
; SYM-NEXT:      5: 0000002a     0 NOTYPE  LOCAL  DEFAULT    2 later
; SYM-NEXT:      6: 00000002     0 NOTYPE  LOCAL  DEFAULT    5 .Lm
; SYM-NEXT:      7: 00000004     0 NOTYPE  LOCAL  DEFAULT    5 .Ln
; SYM-NEXT:      8: 00000000     0 SECTION LOCAL  DEFAULT    5 .rodata.str
; SYM-NEXT:      9: 00000000     0 SECTION LOCAL  DEFAULT    6 .meta
; SYM-NEXT:     10: 00000000     0 SECTION LOCAL  DEFAULT    8 .tail
; SYM-NEXT:     11: 00000000     0 NOTYPE  GLOBAL DEFAULT  UND ext
; SYM-NEXT:     12: 00000008     4 OBJECT  GLOBAL DEFAULT  COM cm
; SYM-NEXT:     13: 00000000     0 NOTYPE  GLOBAL DEFAULT  UND ext2
; SYM-NEXT:     14: 0000002b     0 NOTYPE  WEAK   DEFAULT    2 wk
; SYM-NOT: {{.}}
