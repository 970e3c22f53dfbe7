; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; Errors of the section and alignment directives, each at its operand.
        .text -1
; CHECK: section_errors.s:[[#@LINE-1]]:15: error: negative subsection number; ignore
        .data later
; CHECK: section_errors.s:[[#@LINE-1]]:15: error: bad or irreducible absolute expression
        .subsection -2
; CHECK: section_errors.s:[[#@LINE-1]]:21: error: negative subsection number; ignore
        .bss 1 2
; CHECK: section_errors.s:[[#@LINE-1]]:16: error: extra tokens at end of line from token '2'
        .section 5
; CHECK: section_errors.s:[[#@LINE-1]]:18: error: expected section name; got '5'
        .section "name"
; CHECK: section_errors.s:[[#@LINE-1]]:18: error: expected section name; got '"name"'
        .section .x, "aqz"
; CHECK: section_errors.s:[[#@LINE-1]]:22: error: bad .section flag 'q': want a,w,x,M,S in string
; CHECK: section_errors.s:[[#@LINE-2]]:22: error: bad .section flag 'z': want a,w,x,M,S in string
        .section .y, "a", @bits
; CHECK: section_errors.s:[[#@LINE-1]]:28: error: unrecognized section type
        .section .y2, a
; CHECK: section_errors.s:[[#@LINE-1]]:23: error: first unrecognized token is 'a'
        .section .y3, "a", progbits
; CHECK: section_errors.s:[[#@LINE-1]]:28: error: first unrecognized token is 'progbits'
        .section .m1, "aMS"
; CHECK: section_errors.s:[[#@LINE-1]]:28: error: entity size for mergeable section (flag 'w') not specified
        .section .m2, "aM", @progbits
; CHECK: section_errors.s:[[#@LINE-1]]:38: error: entity size for mergeable section (flag 'w') not specified
        .section .m3, "aM", @progbits, -1
; CHECK: section_errors.s:[[#@LINE-1]]:40: error: invalid merge entity size (negative number)
        .section .m4, "aM", @progbits, 0x100000000
; CHECK: section_errors.s:[[#@LINE-1]]:40: error: invalid merge entity size (number too big)
        .section .m5, "aM", @progbits, later
; CHECK: section_errors.s:[[#@LINE-1]]:40: error: bad or irreducible absolute expression
; The name of a label cannot name a section; the section stays as it was.
lab:
        .section lab
; CHECK: section_errors.s:[[#@LINE-1]]:9: error: failed to add section symbol: symbol 'lab' is already defined at line [[#@LINE-2]]{{$}}
        .section .z
lz:
        .section .z, "a"
; CHECK: section_errors.s:[[#@LINE-1]]:9: warning: ignoring changed section flags for '.z'
; Alignments.
        .align 6
; CHECK: section_errors.s:[[#@LINE-1]]:16: error: alignment not a power of 2
        .align -4
; CHECK: section_errors.s:[[#@LINE-1]]:16: error: alignment negative
        .p2align -1, 0, 3
; CHECK: section_errors.s:[[#@LINE-1]]:18: error: alignment negative
        .align later, 0, 4
; CHECK: section_errors.s:[[#@LINE-1]]:16: error: bad or irreducible absolute expression
        .align 4, (
; CHECK: section_errors.s:[[#@LINE-1]]:20: error: expected expression or number or symbol name, got '<END OF LINE>'
        .align 4, 0, later
; CHECK: section_errors.s:[[#@LINE-1]]:22: error: bad or irreducible absolute expression
        .align 4, 0, -1
; CHECK: section_errors.s:[[#@LINE-1]]:22: error: maximum skip (-1) out of range
        .p2align 2, 0, 0x100000000
; CHECK: section_errors.s:[[#@LINE-1]]:24: error: maximum skip (4294967296) out of range
        .align 4, 0, 2, 1
; CHECK: section_errors.s:[[#@LINE-1]]:23: error: extra tokens at end of line from token ','
; The fill may name a later symbol: it is evaluated after parsing.
        .align 4, fill
        .set fill, 0x90
later:
