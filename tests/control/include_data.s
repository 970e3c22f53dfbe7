; RUN: cd %S && %qxas -v include_data.s -o %t.o | FileCheck %s --match-full-lines
; The included file's statements are assembled at the place of the .include:
; its data lies between the data before and after the directive.
        .data
        .byte 1
        .include "inputs/bytes.s"
        .byte 4
; CHECK: .data (flags: "aw", type: @progbits, entsize: 0)
; CHECK-NEXT: 00000000: 1
; CHECK-NEXT: 00000001: 2
; CHECK-NEXT: 00000002: 3
; CHECK-NEXT: 00000003: 4
; CHECK-EMPTY:
