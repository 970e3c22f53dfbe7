; The exit status is the error count, capped at 255 so that a run with 256
; or more errors never exits 0; a run with only warnings exits 0.
; RUN: rm -rf %t && mkdir -p %t
; RUN: python3 -c "print('junk\n' * 3)" > %t/three.s
; RUN: sh -c '%qxas %t/three.s -o %t/three.o 2>/dev/null; echo status=$?' | FileCheck %s --check-prefix=THREE
; THREE: status=3
; RUN: python3 -c "print('junk\n' * 256)" > %t/many.s
; RUN: sh -c '%qxas %t/many.s -o %t/many.o 2>/dev/null; echo status=$?' | FileCheck %s --check-prefix=MANY
; MANY: status=255
; RUN: python3 -c "print('junk\n' * 300)" > %t/more.s
; RUN: sh -c '%qxas %t/more.s -o %t/more.o 2>/dev/null; echo status=$?' | FileCheck %s --check-prefix=MANY
; RUN: echo '.warning "only a warning"' > %t/warn.s
; RUN: sh -c '%qxas %t/warn.s -o %t/warn.o 2>/dev/null; echo status=$?' | FileCheck %s --check-prefix=ZERO
; ZERO: status=0
