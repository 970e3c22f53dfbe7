; RUN: %qxas -v %s -o %t.o 2>%t.err | FileCheck %s --check-prefix=LIST --match-full-lines
; RUN: FileCheck %s --input-file=%t.err --check-prefix=MSG --implicit-check-not=warning: --implicit-check-not=error:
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
