; RUN: cd %S && not %qxas include_eof.s -o %t.o > %t.out 2> %t.err
; RUN: FileCheck %s --check-prefix=OUT --input-file=%t.out --implicit-check-not=never
; RUN: FileCheck %s --input-file=%t.err --implicit-check-not=error: --implicit-check-not=note:
; Blocks left open in an included file are reported at that file's end, with
; the note at their start; the block opened here before the .include stays
; open and is closed by its own .endif.
        .if 1
        .include "inputs/open_blocks.s"
; CHECK: inputs/open_blocks.s:8:1: error: unexpected end of file in .if
; CHECK-NEXT: inputs/open_blocks.s:6:9: note: here is the start of .if
; CHECK-NEXT: inputs/open_blocks.s:8:1: error: unexpected end of file in .ifdef
; CHECK-NEXT: inputs/open_blocks.s:3:9: note: here is the start of .ifdef
        .print "after include"
        .else
        .print "never"
        .endif
; OUT: in include
; OUT-NEXT: after include
