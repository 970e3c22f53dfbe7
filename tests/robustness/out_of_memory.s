; Running out of memory ends the run with the messages collected so far, one
; error that says so, no object (an old one is removed) and a nonzero exit.
; The source that needs 1 GiB is kept apart from the .s files, which the unit
; tests assemble as well.
; RUN: rm -rf %t && mkdir -p %t && cd %t && echo old > oom.o
; RUN: cd %t && not %memlimit %qxas %S/inputs/huge_fill.asm -o oom.o 2>&1 | FileCheck %s --match-full-lines
; CHECK: {{.*}}huge_fill.asm:1:18: warning: collected before the fill
; CHECK-NEXT: qx-as-j6: error: out of memory
; RUN: cd %t && test ! -e oom.o
