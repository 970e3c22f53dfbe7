; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=never --implicit-check-not=error: --implicit-check-not=warning:
; Skipped lines are not parsed: junk, unknown names, commands and every
; directive other than the block directives have no effect there, and labels
; in them are not defined.

        .if 0
        5 junk ) (
        unknown name here
        .include "no-such-file.s"
        .err
        .error "never"
        .fail 1
        .end
        .print "never"
skipped_label:
        .else
        .print "else after junk"
        .endif
; CHECK: else after junk

; The label of the skipped line is free.
skipped_label:

; Nested blocks in a skipped part are skipped whole, with their own .else
; and .elseif parts and without evaluating their conditions.
        .if 0
          .ifdef x
          .print "never"
          .elseif undefined_name
          .print "never"
          .else
            .if 1
            .print "never"
            .else
            .print "never"
            .endif
          .print "never"
          .endif
        .print "never"
        .elseif 1
        .print "after nested"
        .endif
; CHECK-NEXT: after nested

; The part after .else is skipped the same way.
        .if 1
        .print "then part"
        .else
          .if 1
          .else
          .endif
        .print "never"
        .endif
; CHECK-NEXT: then part

; Labels and marks before a block directive on a skipped line are stepped
; over: the directive still counts.
        .if 0
          .if 1
          .print "never"
a: b: .endif
        .print "never"
m := .else
        .print "after labelled else"
        .endif
; CHECK-NEXT: after labelled else
a:
b:
m:
