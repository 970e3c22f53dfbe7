; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error:
; RUN: not test -e %t.o
; Sections that reach 2^32 bytes are refused when they are formed, before
; any image is made, whether they have contents or not; sizes never wrap.
        .skip 0x7fffffff
        .skip 0x7fffffff
        .skip 2
        .section .big_bss, "aw", @nobits
        .skip 0xffffffff
        .skip 1
        .section .just_fits, "aw", @nobits
        .skip 0xfffffffe
; Counts at 2^32: .skip ignores them, .fill takes its repeat modulo 2^32,
; which here makes the section just fit.
        .skip 0x100000000
        .fill 0x100000001, 1, 0
; CHECK: qx-as-j6: error: section '.text' is too large: 4294967296 bytes, at most 4294967295 are supported
; CHECK-NEXT: qx-as-j6: error: section '.big_bss' is too large: 4294967296 bytes, at most 4294967295 are supported
; CHECK-NEXT: sizes.s:[[#@LINE-4]]:15: warning: .skip repeat count (4294967296) is too big, ignored
;
; The byte size of what one .fill adds is limited as well.
; RUN: printf '.fill 0x80000000, 2, 0\n.fill 0xffffffff, 8, 1\n' > %t.fill.s
; RUN: not %qxas %t.fill.s -o %t.o 2>&1 | FileCheck %s --check-prefix=FILL --implicit-check-not=error:
; FILL: fill.s:1:1: error: .fill of 4294967296 bytes is too big; the limit is 4294967295
; FILL: fill.s:2:1: error: .fill of 34359738360 bytes is too big; the limit is 4294967295
