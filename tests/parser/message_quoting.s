; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --match-full-lines --implicit-check-not=error: --implicit-check-not=warning:
; RUN: printf '        .byte 1 \001\n        .byte 1 \177\n' > %t.raw.s
; RUN: not %qxas %t.raw.s -o %t.o 2>&1 | FileCheck %s --check-prefix=RAW --match-full-lines
; A control character in a token text that a message quotes is written as
; an escape, so that every diagnostic stays on one line; a backslash and a
; byte above 0x7F are written as they are. Each message is matched as a
; whole line, and each directly after the one before.
;
; The closing quote starts a second literal, which takes the newline (and
; with it this comment line).
        .byte 'A'
; CHECK: {{.*}}.s:[[#@LINE-1]]:18: warning: a newline after an one-character quote is taken as a literal character
; CHECK-NEXT: {{.*}}.s:[[#@LINE-2]]:17: error: extra tokens at end of line from token ''\n'
        .byte 1 '\t
; CHECK-NEXT: {{.*}}.s:[[#@LINE-1]]:17: error: extra tokens at end of line from token ''\t'
        .byte 1 "x
y"
; CHECK-NEXT: {{.*}}.s:[[#@LINE-2]]:19: warning: unterminated string; newline inserted
; CHECK-NEXT: {{.*}}.s:[[#@LINE-3]]:17: error: extra tokens at end of line from token '"x\ny"'
        .byte 1 "\012\011\001\015\177\351\\"
; CHECK-NEXT: {{.*}}.s:[[#@LINE-1]]:17: error: extra tokens at end of line from token '"\n\t\x01\x0d\x7f{{.}}\"'
        .long "\001"
; CHECK-NEXT: {{.*}}.s:[[#@LINE-1]]:15: error: expected expression or number or symbol name, got '"\x01"'

; Single-character tokens of control bytes.
; RAW: {{.*}}raw.s:1:17: error: extra tokens at end of line from token '\x01'
; RAW-NEXT: {{.*}}raw.s:2:17: error: extra tokens at end of line from token '\x7f'
