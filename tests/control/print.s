; RUN: not %qxas %s -o %t.o 2>/dev/null | FileCheck %s --check-prefix=OUT --match-full-lines
; RUN: not %qxas %s -o %t.o 2>&1 >/dev/null | FileCheck %s --implicit-check-not=error: --implicit-check-not=hello
; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=ORDER
; .print writes its text and an end of line on the standard output while
; parsing, so it comes before every diagnostic, which are printed after.
        .err
; CHECK: [[#@LINE-1]]:13: error: .err encountered
        .print "hello"
        .print "tab\there"
        .print ""
        .print "last"
; OUT: hello
; OUT-NEXT: tab	here
; OUT-EMPTY:
; OUT-NEXT: last
        .print greeting
; CHECK: [[#@LINE-1]]:16: error: expected double quoted string, got 'greeting'
        .print
; CHECK: [[#@LINE-1]]:15: error: expected double quoted string, got '<END OF LINE>'
; ORDER: hello
; ORDER: last
; ORDER: error: .err encountered
