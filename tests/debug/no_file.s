; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; Rows need a numbered .file: a .file without a number registers nothing,
; so the row is refused at its directive instead of being dropped.
        .file "no_file.c"
        .long 0
        .loc 1 1
; CHECK: no_file.s:[[#@LINE-1]]:9: error: unassigned dwarf file index 1
