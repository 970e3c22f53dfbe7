; Stages: an evaluation error on line 2, a syntax error on line 5.
        .long a*b
; Every stage runs only when the ones before it left no error: only the
; syntax error is reported, and no object is left.
        .byte (
; CHECK: {{.*}}stage_order.s:[[#@LINE-1]]:16: error: expected expression or number or symbol name, got '<END OF LINE>'
; RUN: echo old > %t.o
; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --match-full-lines --implicit-check-not=error:
; RUN: not test -e %t.o
; Without the syntax error the error of line 2 is reported, at evaluation.
; RUN: sed 5d %s > %t.s
; RUN: echo old > %t.o
; RUN: not %qxas %t.s -o %t.o 2>&1 | FileCheck %s --check-prefix=EVAL --match-full-lines --implicit-check-not=error:
; EVAL: {{.*}}.s:2:15: error: invalid operands (*UND* and *UND* sections) for infix operation 'a*b'
; RUN: not test -e %t.o
