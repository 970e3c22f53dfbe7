; RUN: cd %S && not %qxas include.s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; A paragraph may begin in one file and end in another, but a file that ends
; inside a paragraph with commands is reported at its end.
opened:
        .include "inputs/tail.s"
; The label alone was in this file: no error for the included one.
started: abs_l @1
        .include "inputs/body.s"
; CHECK: body.s:2:1: error: missing 'complete' command at the end of paragraph
        complete
