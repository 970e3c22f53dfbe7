; RUN: %qxas -v %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; Every accepted form of .file and .loc: numbers as expressions, optional
; commas, the column left out before an option word, every option word,
; a repeated option, and fields that use symbols defined later. Nothing of
; them lands in the sections, and the three debug sections are made.
        .file "forms.c"
        .file 1 "forms.c"
        .file 2, "lib/x.c"
        .file 1+2 "include/y.h"
        .loc 1 10
        .long 0x11
        .loc 2, 20, 5, is_stmt 1, discriminator 2
        .loc 1 11 basic_block
        .loc 1, 12, prologue_end, epilogue_begin
        .loc 3 13 7 isa 1 is_stmt 0 is_stmt 1
        .loc two line col is_stmt stmt
        .long 0x22
        .set two, 2
        .set line, 30
        .set col, 4
        .set stmt, 1
; CHECK:      .text (flags: "ax", type: @progbits, entsize: 0)
; CHECK-NEXT: 00000000: 0x11
; CHECK-NEXT: 00000004: 0x22
; CHECK-EMPTY:
; CHECK:      .bss (flags: "aw", type: @nobits, entsize: 0)
; CHECK-EMPTY:
; CHECK-NEXT: .debug_info (flags: "", type: @progbits, entsize: 0)
; CHECK-EMPTY:
; CHECK-NEXT: .debug_abbrev (flags: "", type: @progbits, entsize: 0)
; CHECK-EMPTY:
; CHECK-NEXT: .debug_line (flags: "", type: @progbits, entsize: 0)
; CHECK-EMPTY:
