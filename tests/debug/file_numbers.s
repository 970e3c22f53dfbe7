; File numbers must run 1, 2, 3, ... without a gap: the line table numbers
; its files that way, and rows name files by their .file number. A gap is
; found when the object is made, so the message has no source position, and
; the half-written object is removed. Each run assembles this file with CASE
; set to the case's number.
; RUN: echo '.set CASE, 1' > %t1.s && cat %s >> %t1.s
; RUN: rm -f %t1.o && not %qxas %t1.s -o %t1.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; RUN: not test -e %t1.o
; RUN: echo '.set CASE, 2' > %t2.s && cat %s >> %t2.s
; RUN: rm -f %t2.o && not %qxas %t2.s -o %t2.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; RUN: not test -e %t2.o
; RUN: echo '.set CASE, 3' > %t3.s && cat %s >> %t3.s
; RUN: rm -f %t3.o && not %qxas %t3.s -o %t3.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; RUN: not test -e %t3.o
; CHECK: {{^}}qx-as-j6: error: internal as error (.file, .loc){{$}}

; 1: files 1 and 3 without 2, rows for both.
        .if CASE == 1
        .file 1 "one.c"
        .file 3 "three.c"
        .loc 1 1
        .long 0
        .loc 3 3
        .long 0
        .endif
; 2: a single file numbered 2.
        .if CASE == 2
        .file 2 "two.c"
        .loc 2 1
        .long 0
        .endif
; 3: the gap matters even without rows.
        .if CASE == 3
        .file 1 "one.c"
        .file 5 "five.c"
        .endif
