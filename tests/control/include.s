; RUN: cd %S && not %qxas include.s -o %t.o > %t.out 2> %t.err
; RUN: FileCheck %s --check-prefix=OUT --input-file=%t.out
; RUN: FileCheck %s --input-file=%t.err --implicit-check-not=error: --implicit-check-not=note:
; The file is opened by its name as written, relative to the current
; directory; failures are reported and assembly goes on with the next line.
        .include "inputs/no-such-file.s"
; CHECK: include.s:{{[0-9]+}}:{{[0-9]+}}: error: can't open file 'inputs/no-such-file.s' for reading
        .print "after missing"
; OUT: after missing
        .include "inputs"
; CHECK: inputs:1:1: error: can't read data from file
        .print "after directory"
; OUT-NEXT: after directory
        .include inputs/part.s
; CHECK: include.s:[[#@LINE-1]]:18: error: expected name of file in double qoutes; got 'inputs'
        .include
; CHECK: include.s:[[#@LINE-1]]:17: error: expected name of file in double qoutes; got '<END OF LINE>'
        .include "inputs/part.s" "again"
; CHECK: include.s:[[#@LINE-1]]:34: error: extra tokens at end of line from token '"again"'
        .print "before part"
; OUT-NEXT: before part
        .include "inputs/part.s"
; OUT-NEXT: part start
part_label:
; CHECK: include.s:[[#@LINE-1]]:1: error: symbol 'part_label' is already defined at line 3 in inputs/part.s

; A file that includes itself ends in the nesting limit of 64 files: this
; one, the nested one and 62 levels of the self-including file. Each level
; then goes on after its .include line.
        .include "inputs/nested.s"
; CHECK: inputs/self.s:3:18: error: too deeply nested .include of 'inputs/self.s'
; OUT-NEXT: nested
; OUT-COUNT-62: self
; OUT-NOT: self
; OUT-COUNT-62: self after
; OUT-NEXT: after nesting
        .print "after nesting"
