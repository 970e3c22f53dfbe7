; Sizes never wrap. A section that reaches 2^32 bytes is an error naming the
; section, found when the sections are laid out, before any image is made;
; no object is written. 2^32 - 1 bytes is still a valid size.
; RUN: echo old > %t.o
; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --match-full-lines --implicit-check-not=error:
; RUN: not test -e %t.o
; .text: 2 * 0x7fffffff + 1 bytes, the largest size.
        .fill 0x7fffffff, 2, 0
        .byte 1
        .data
        .space 0xffffffff
        .space 1
; CHECK: qx-as-j6: error: section '.data' is too large: 4294967296 bytes, at most 4294967295 are supported
; An alignment's padding counts.
        .bss
        .space 0xffffffff
        .p2align 1
; CHECK: qx-as-j6: error: section '.bss' is too large: 4294967296 bytes, at most 4294967295 are supported
        .section .big, "a"
        .space 0xfffffffe
        .byte 1

; A single filler of 2^32 bytes is already refused at its directive.
; RUN: echo old > %t.o
; RUN: not %qxas %S/inputs/fill_limit.s -o %t.o 2>&1 | FileCheck %s --check-prefix=FILL --match-full-lines --implicit-check-not=error:
; FILL: {{.*}}fill_limit.s:4:9: error: .fill of 4294967296 bytes is too big; the limit is 4294967295
; RUN: not test -e %t.o

; So is an object whose section contents and headers together pass 4 GiB,
; although each section fits; the error names the bytes the sections and
; their headers take (52 + 2 * 0xC0000000 + 40 * 9).
; RUN: echo old > %t.o
; RUN: not %qxas %S/inputs/object_limit.s -o %t.o 2>&1 | FileCheck %s --check-prefix=OBJECT --match-full-lines --implicit-check-not=error:
; OBJECT: qx-as-j6: error: object file is too large: its sections and headers take 6442451356 bytes, at most 4294967295 are supported
; RUN: not test -e %t.o
