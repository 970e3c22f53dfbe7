; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error:
; Warnings raised by the source do not stop the assembly: the run succeeds.
        .warning "careful"
; CHECK: [[#@LINE-1]]:18: warning: careful
        .fail 500
; CHECK: [[#@LINE-1]]:15: warning: .fail 500 encountered
