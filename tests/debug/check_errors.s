; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; RUN: not %qxas -v %s -o %t.o > %t.out 2>&1
; RUN: FileCheck %s --check-prefix=LIST --input-file=%t.out
; RUN: not test -e %t.o
; Errors found when the records are evaluated after layout: each at the
; field or at the directive it concerns, and the run stops before the
; listing and without an object file.
; LIST-NOT: (flags:
        .file 1 "a.c"
        .file 2 "b.c"
        .file 2 "again.c"
; CHECK: check_errors.s:[[#@LINE-1]]:15: error: file dwarf index 2 already allocated
        .file 0 "zero.c"
; CHECK: check_errors.s:[[#@LINE-1]]:15: error: dwarf file index less than one
        .file 1-2 "minus.c"
; CHECK: check_errors.s:[[#@LINE-1]]:15: error: dwarf file index less than one
        .file nowhere "x.c"
; CHECK: check_errors.s:[[#@LINE-1]]:15: error: bad or irreducible absolute expression
        .long 1
        .loc 3 10
; CHECK: check_errors.s:[[#@LINE-1]]:9: error: unassigned dwarf file index 3
        .loc 0 10
; CHECK: check_errors.s:[[#@LINE-1]]:9: error: dwarf file index less than one
        .loc 1 10, -1
; CHECK: check_errors.s:[[#@LINE-1]]:9: error: column dwarf number is negative
        .loc 1 10 is_stmt 2
; CHECK: check_errors.s:[[#@LINE-1]]:9: error: is_stmt value not 0 or 1
; Every failing field is reported, and the row is not added.
        .loc 1 undefined_line undefined_column discriminator undefined_discriminator
; CHECK: check_errors.s:[[#@LINE-1]]:16: error: bad or irreducible absolute expression
; CHECK: check_errors.s:[[#@LINE-2]]:31: error: bad or irreducible absolute expression
; CHECK: check_errors.s:[[#@LINE-3]]:62: error: bad or irreducible absolute expression
; A label is an address, not a number.
        .loc 1 label
; CHECK: check_errors.s:[[#@LINE-1]]:16: error: bad or irreducible absolute expression
label:
; Only text sections have line information.
        .data
        .loc 1 20
; CHECK: check_errors.s:[[#@LINE-1]]:9: error: invalid section for dwarf location address
        .bss
        .loc 1 21
; CHECK: check_errors.s:[[#@LINE-1]]:9: error: invalid section for dwarf location address
        .section .rodata, "a"
        .loc 1 22
; CHECK: check_errors.s:[[#@LINE-1]]:9: error: invalid section for dwarf location address
        .section .text.cold, "ax"
        .loc 1 23
