; RUN: %qxas -v %s -o %t.o 2>%t.err | FileCheck %s --check-prefix=LIST --match-full-lines
; RUN: FileCheck %s --input-file=%t.err --check-prefix=MSG --implicit-check-not=warning: --implicit-check-not=error:
; RUN: readelf -S -s %t.o | FileCheck %s --check-prefix=OBJ --match-full-lines
; RUN: readelf -a %t.o 2>&1 >/dev/null | FileCheck %s --check-prefix=CLEAN --allow-empty
; RUN: objdump -h %t.o 2>&1 >/dev/null | FileCheck %s --check-prefix=CLEAN --allow-empty
; CLEAN-NOT: {{.}}
; Symbol directives that assemble cleanly. .lcomm, and .comm of a local or
; weak symbol, allocate in .bss: an 8-byte (or the given) alignment, then
; the size in zero bytes; a global .comm allocates nothing here.
        .globl g1, g2
        .global g3
        .weak w
        .local l
        .size g1, 4
        .size g1, end-g1
        .type g1, @function
        .type g2, STT_OBJECT
        .type g3, @notype
        .type w, STT_COMMON
        .set x, 1
        .equ x, 2
        .set x, x+1
        .equiv e, x
g1:     .byte 1
        .lcomm buf, 3
        .lcomm buf2, 0x100000002
; MSG: symbols.s:[[#@LINE-1]]:22: warning: size (4294967298) is too big; truncated to 2
        .comm c, 4
        .comm c, 4
        .comm c, 8
; MSG-NEXT: symbols.s:[[#@LINE-1]]:15: warning: size of 'c' is already 4; not changing to 8
        .comm c16, 4, 16
        .comm cz, 4, 0
        .comm cneg, 4, -2
; MSG-NEXT: symbols.s:[[#@LINE-1]]:24: warning: alignment negative; 8 assumed
        .comm l, 5, 16
        .comm w, 1, 2
        .local c
; MSG-NEXT: symbols.s:[[#@LINE-1]]:16: warning: symbol 'c' can not be both local and common; ignore
        .globl c, .text
; The current section is still .text.
        .byte 2
end:
; LIST:      .text (flags: "ax", type: @progbits, entsize: 0)
; LIST-NEXT: 00000000: 1
; LIST-NEXT: 00000001: 2
; LIST-EMPTY:
; LIST-NEXT: .data (flags: "aw", type: @progbits, entsize: 0)
; LIST-EMPTY:
; LIST-NEXT: .bss (flags: "aw", type: @nobits, entsize: 0)
; LIST-NEXT: 00000000: <FILLING: repeat: 3; size: 1; fill: 0>
; LIST-NEXT: 00000008: <FILLING: repeat: 2; size: 1; fill: 0>
; LIST-NEXT: 00000010: <FILLING: repeat: 5; size: 1; fill: 0>
; LIST-NEXT: 00000016: <FILLING: repeat: 1; size: 1; fill: 0>
; LIST-EMPTY:
; LIST-NOT: {{.}}


; In the object, .bss has its 0x17 bytes and the largest alignment, 16,
; and no contents; .symtab's sh_info 10 is the first global entry.
; OBJ:        [ 1] .text             PROGBITS        00000000 000034 000002 00  AX  0   0  0
; OBJ-NEXT:   [ 2] .data             PROGBITS        00000000 000036 000000 00  WA  0   0  0
; OBJ-NEXT:   [ 3] .bss              NOBITS          00000000 000036 000017 00  WA  0   0 16
; OBJ-NEXT:   [ 4] .strtab           STRTAB          00000000 000036 {{.*}}
; OBJ-NEXT:   [ 5] .symtab           SYMTAB          00000000 {{[0-9a-f]+}} {{[0-9a-f]+}} 10      4  10  4
; Locals first in table order, then globals, then the weak w. The .set and
; .equiv symbols are absolute (0xfff1) with the value of the last .set; a
; global .comm symbol is common (0xfff2) with its alignment as value and its
; first size; .lcomm objects and the local l are objects in .bss at aligned
; offsets; g1's size is end-g1, the last .size given. g2 and g3 are global
; but neither defined nor relocated against: they are left out.
; OBJ:      Symbol table '.symtab' contains 16 entries:
; OBJ-NEXT:    Num:    Value  Size Type    Bind   Vis      Ndx Name
; OBJ-NEXT:      0: 00000000     0 NOTYPE  LOCAL  DEFAULT  UND {{$}}
; OBJ-NEXT:      1: 00000000     0 SECTION LOCAL  DEFAULT    1 .text
; OBJ-NEXT:      2: 00000000     0 SECTION LOCAL  DEFAULT    2 .data
; OBJ-NEXT:      3: 00000000     0 SECTION LOCAL  DEFAULT    3 .bss
; OBJ-NEXT:      4: 00000010     5 OBJECT  LOCAL  DEFAULT    3 l
; OBJ-NEXT:      5: 00000002     0 NOTYPE  LOCAL  DEFAULT    1 end
; OBJ-NEXT:      6: 00000003     0 NOTYPE  LOCAL  DEFAULT  ABS x
; OBJ-NEXT:      7: 00000003     0 NOTYPE  LOCAL  DEFAULT  ABS e
; OBJ-NEXT:      8: 00000000     3 OBJECT  LOCAL  DEFAULT    3 buf
; OBJ-NEXT:      9: 00000008     2 OBJECT  LOCAL  DEFAULT    3 buf2
; OBJ-NEXT:     10: 00000000     2 FUNC    GLOBAL DEFAULT    1 g1
; OBJ-NEXT:     11: 00000008     4 OBJECT  GLOBAL DEFAULT  COM c
; OBJ-NEXT:     12: 00000010     4 OBJECT  GLOBAL DEFAULT  COM c16
; OBJ-NEXT:     13: 00000000     4 OBJECT  GLOBAL DEFAULT  COM cz
; OBJ-NEXT:     14: 00000008     4 OBJECT  GLOBAL DEFAULT  COM cneg
; OBJ-NEXT:     15: 00000016     1 COMMON  WEAK   DEFAULT    3 w
; OBJ-NOT: {{.}}
