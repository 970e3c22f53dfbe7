; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; Data directives: every operand error is reported where it stands, and the
; list goes on with the next operand where it can.
        .byte 1, (, 2
; CHECK: data_errors.s:[[#@LINE-1]]:19: error: expected expression or number or symbol name, got ','
        .byte 1 2
; CHECK: data_errors.s:[[#@LINE-1]]:17: error: extra tokens at end of line from token '2'
        .long 1, 2 +
; CHECK: data_errors.s:[[#@LINE-1]]:21: error: expected expression or number or symbol name, got '<END OF LINE>'
        .ascii 5, "a", x
; CHECK: data_errors.s:[[#@LINE-1]]:16: error: expected double quoted string, got '5'
; CHECK: data_errors.s:[[#@LINE-2]]:24: error: expected double quoted string, got 'x'
        .asciz "a" "b"
; CHECK: data_errors.s:[[#@LINE-1]]:20: error: extra tokens at end of line from token '"b"'
; Values needed at once may use only what is already defined and absolute.
        .sleb128 later
; CHECK: data_errors.s:[[#@LINE-1]]:18: error: bad or irreducible absolute expression
        .uleb128 1, here, 2
; CHECK: data_errors.s:[[#@LINE-1]]:21: error: bad or irreducible absolute expression
        .uleb128 0f1.5
; CHECK: data_errors.s:[[#@LINE-1]]:18: error: bad or irreducible absolute expression
        .sleb128 (, 1
; CHECK: data_errors.s:[[#@LINE-1]]:19: error: expected expression or number or symbol name, got ','
        .space later, 1
; CHECK: data_errors.s:[[#@LINE-1]]:16: error: bad or irreducible absolute expression
        .skip 2, )
; CHECK: data_errors.s:[[#@LINE-1]]:18: error: expected expression or number or symbol name, got ')'
        .fill later
; CHECK: data_errors.s:[[#@LINE-1]]:15: error: bad or irreducible absolute expression
        .fill 1, later, 2
; CHECK: data_errors.s:[[#@LINE-1]]:18: error: bad or irreducible absolute expression
        .fill 1, 1, (
; CHECK: data_errors.s:[[#@LINE-1]]:22: error: expected expression or number or symbol name, got '<END OF LINE>'
; A filler of 4 GiB or more does not fit in a section.
        .fill 0x80000000, 2
; CHECK: data_errors.s:[[#@LINE-1]]:9: error: .fill of 4294967296 bytes is too big; the limit is 4294967295
        .fill 0xffffffff, 8, 0
; CHECK: data_errors.s:[[#@LINE-1]]:9: error: .fill of 34359738360 bytes is too big; the limit is 4294967295
; A repeat count of 2^32 is 0 once taken modulo 2^32: no error.
        .fill 0x100000000, 8
here:
        .byte 1
later:
