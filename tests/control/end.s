; RUN: cd %S && not %qxas end.s -o %t.o > %t.out 2> %t.err
; RUN: FileCheck %s --check-prefix=OUT --input-file=%t.out --implicit-check-not=never
; RUN: FileCheck %s --input-file=%t.err --implicit-check-not=error: --implicit-check-not=note:
; .end in an included file ends only that file: assembly goes on after the
; .include line. In the main file nothing after it is read.
        .include "inputs/part.s"
        .print "after part"
part_label:
; CHECK: end.s:[[#@LINE-1]]:1: error: symbol 'part_label' is already defined at line 3 in inputs/part.s
        .if 1
        .include "inputs/part_open_end.s"
; CHECK: inputs/part_open_end.s:5:{{[0-9]+}}: error: unexpected end of file in .ifdef
; CHECK-NEXT: inputs/part_open_end.s:2:9: note: here is the start of .ifdef
        .print "after open end"
        .endif
        .end
        .print "never"
        .err
        junk junk
; OUT: part start
; OUT-NEXT: after part
; OUT-NEXT: part open
; OUT-NEXT: after open end
