; Rows need a numbered .file. Without any (a .file without a number
; registers nothing), one error without a source position says so, instead
; of one per row; no row is dropped silently and no object is written. A
; row whose file is registered only later is refused at its directive.
; (The assembled copies begin with the line setting CASE, so a directive's
; line there is the line of its CHECK here.)
; RUN: echo '.set CASE, 1' > %t1.s && cat %s >> %t1.s
; RUN: rm -f %t1.o && not %qxas %t1.s -o %t1.o 2>&1 | FileCheck %s --check-prefix=NONE --implicit-check-not=error: --implicit-check-not=warning:
; RUN: not test -e %t1.o
; RUN: echo '.set CASE, 2' > %t2.s && cat %s >> %t2.s
; RUN: rm -f %t2.o && not %qxas %t2.s -o %t2.o 2>&1 | FileCheck %s --check-prefix=LATE --implicit-check-not=error: --implicit-check-not=warning:
; RUN: not test -e %t2.o
; RUN: echo '.set CASE, 3' > %t3.s && cat %s >> %t3.s
; RUN: rm -f %t3.o && not %qxas %t3.s -o %t3.o 2>&1 | FileCheck %s --check-prefix=ZERO --implicit-check-not=error: --implicit-check-not=warning:
; RUN: not test -e %t3.o

        .file "no_file.c"
        .long 0
        .if CASE == 1
        .loc 1 1
        .long 1
        .loc 2 2
        .endif
; NONE: {{^}}qx-as-j6: error: no file registered for dwarf line information; use .file with a number{{$}}

        .if CASE == 2
        .loc 1 1
; LATE: no_file.s.tmp2.s:[[#@LINE]]:9: error: unassigned dwarf file index 1
        .file 1 "no_file.c"
        .loc 1 2
        .endif

; File 0 is wrong whether or not files are registered.
        .if CASE == 3
        .loc 0 1
; ZERO: no_file.s.tmp3.s:[[#@LINE]]:9: error: dwarf file index less than one
        .endif
