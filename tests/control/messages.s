; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; Errors and warnings raised by the source itself.

        .err
; CHECK: [[#@LINE-1]]:13: error: .err encountered
        .err ; at the end of line, after the comment
; CHECK: [[#@LINE-1]]:53: error: .err encountered
        .err 1
; CHECK: [[#@LINE-1]]:14: error: .err encountered
; CHECK-NEXT: [[#@LINE-2]]:14: error: extra tokens at end of line from token '1'

        .error
; CHECK: [[#@LINE-1]]:15: error: .error directive invoked in source file
        .error "stop here"
; CHECK: [[#@LINE-1]]:16: error: stop here{{$}}
        .error 5
; CHECK: [[#@LINE-1]]:16: error: expected double quoted string, got '5'
        .error "a", "b"
; CHECK: [[#@LINE-1]]:16: error: a{{$}}
; CHECK-NEXT: [[#@LINE-2]]:19: error: extra tokens at end of line from token ','

        .warning
; CHECK: [[#@LINE-1]]:17: warning: .warning directive invoked in source file
        .warning "careful"
; CHECK: [[#@LINE-1]]:18: warning: careful{{$}}
        .warning careful
; CHECK: [[#@LINE-1]]:18: error: expected double quoted string, got 'careful'

; Below 500 an error, from 500 up a warning; the value in decimal.
        .fail 499
; CHECK: [[#@LINE-1]]:15: error: .fail 499 encountered
        .fail 500
; CHECK: [[#@LINE-1]]:15: warning: .fail 500 encountered
        .fail 0x1000
; CHECK: [[#@LINE-1]]:15: warning: .fail 4096 encountered
        .fail -1
; CHECK: [[#@LINE-1]]:15: error: .fail -1 encountered
        .fail
; CHECK: [[#@LINE-1]]:14: error: .fail 0 encountered
        .fail 2 * 300
; CHECK: [[#@LINE-1]]:15: warning: .fail 600 encountered

; The value must be known now and may not be real.
        .fail later
; CHECK: [[#@LINE-1]]:15: error: bad or irreducible absolute expression
        .fail 0f600.0
; CHECK: [[#@LINE-1]]:15: error: bad or irreducible absolute expression
        .fail (
; CHECK: [[#@LINE-1]]:16: error: expected expression or number or symbol name, got '<END OF LINE>'
        .fail 500 1
; CHECK: [[#@LINE-1]]:15: warning: .fail 500 encountered
; CHECK-NEXT: [[#@LINE-2]]:19: error: extra tokens at end of line from token '1'
later:
