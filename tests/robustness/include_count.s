; RUN: cd %S && not %qxas include_count.s -o %t.o 2> %t.err
; RUN: sort %t.err | uniq -c | FileCheck %s --check-prefix=TWICE
; RUN: not test -e %t.o
; A file that includes itself twice would open 2^64 files within the depth
; limit; the number of files one run includes is bounded instead: 10,000
; files are opened, and each .include line still read afterwards is refused.
        .include "inputs/twice.s"
; TWICE:      {{^ *}}4973 inputs/twice.s:1:18: error: too deeply nested .include of 'inputs/twice.s'
; TWICE-NEXT: {{^ *}}4973 inputs/twice.s:2:18: error: too deeply nested .include of 'inputs/twice.s'
; TWICE-NEXT: {{^ *}}55 inputs/twice.s:2:18: error: too many files included; .include of 'inputs/twice.s' exceeds the limit of 10000
; TWICE-NOT: error

; Included files are read by the one statement loop, so a long run of
; .include lines does not deepen the stack: 9,999 files, one byte each.
; RUN: python3 -c "print('        .include \"inputs/one_byte.s\"\n' * 9999 + '        .print \"done\"')" > %t.many.s
; RUN: cd %S && %qxas %t.many.s -o %t.many.o 2>&1 | FileCheck %s --check-prefix=MANY --implicit-check-not=error:
; MANY: done
; RUN: llvm-readelf-14 -S %t.many.o | FileCheck %s --check-prefix=SIZE
; SIZE: .text PROGBITS 00000000 {{[0-9a-f]+}} 00270f
