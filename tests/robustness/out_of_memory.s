; Running out of memory ends the run with the messages collected so far, one
; error that says so, no object (an old one is removed) and a nonzero exit.
; RUN: rm -rf %t && mkdir -p %t && cd %t && echo old > oom.o
; RUN: cd %t && not %memlimit %qxas %s -o oom.o 2>&1 | FileCheck %s --match-full-lines
; CHECK: {{.*}}out_of_memory.s:[[#@LINE+3]]:18: warning: collected before the fill
; CHECK-NEXT: qx-as-j6: error: out of memory
; RUN: cd %t && test ! -e oom.o
        .warning "collected before the fill"
        .data
        .fill 0x40000000, 1, 0
