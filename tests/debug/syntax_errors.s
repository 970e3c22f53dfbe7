; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; Malformed .file and .loc lines: each reports at the offending token and
; records nothing, except for extra tokens, which still leave the record.
        .file 1 a
; CHECK: syntax_errors.s:[[#@LINE-1]]:17: error: expected double quoted string, got 'a'
        .file 1
; CHECK: syntax_errors.s:[[#@LINE-1]]:16: error: expected double quoted string, got '<END OF LINE>'
        .file (1 "a.c"
; CHECK: syntax_errors.s:[[#@LINE-1]]:18: error: expected ')', got '"a.c"'
        .file 1 "a.c" x
; CHECK: syntax_errors.s:[[#@LINE-1]]:23: error: extra tokens at end of line from token 'x'
        .file "a.c" 2
; CHECK: syntax_errors.s:[[#@LINE-1]]:21: error: extra tokens at end of line from token '2'
        .loc 1 10 5 foo
; CHECK: syntax_errors.s:[[#@LINE-1]]:21: error: junk at end of line, first unrecognized token is 'foo'
; Option words are case-sensitive: after a column the word is junk, in the
; place of the column it is the column's expression.
        .loc 1 10 5 Is_stmt 1
; CHECK: syntax_errors.s:[[#@LINE-1]]:21: error: junk at end of line, first unrecognized token is 'Is_stmt'
        .loc 1 10 Is_stmt 1
; CHECK: syntax_errors.s:[[#@LINE-1]]:27: error: extra tokens at end of line from token '1'
        .loc 1 10 5 6
; CHECK: syntax_errors.s:[[#@LINE-1]]:21: error: extra tokens at end of line from token '6'
        .loc 1 )
; CHECK: syntax_errors.s:[[#@LINE-1]]:16: error: expected expression or number or symbol name, got ')'
        .loc 1 10 (
; CHECK: syntax_errors.s:[[#@LINE-1]]:20: error: expected expression or number or symbol name, got '<END OF LINE>'
        .loc 1 10 discriminator )
; CHECK: syntax_errors.s:[[#@LINE-1]]:33: error: expected expression or number or symbol name, got ')'
