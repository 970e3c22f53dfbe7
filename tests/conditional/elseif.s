; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=never --implicit-check-not=error: --implicit-check-not=warning:
; One part of a block is assembled: the first whose condition holds, or the
; .else part. Once a part has been assembled, the conditions of the later
; .elseif parts are not evaluated: the undefined name and the broken
; expression below would otherwise be errors.

        .if 0
        .print "never"
        .elseif 1
        .print "middle"
        .elseif 1
        .print "never"
        .else
        .print "never"
        .endif
; CHECK: middle

        .if 1
        .print "first"
        .elseif undefined_name
        .print "never"
        .elseif (
        .print "never"
        .else
        .print "never"
        .endif
; CHECK-NEXT: first

        .if 0
        .print "never"
        .elseif 0
        .print "never"
        .elseif 2
        .print "third"
        .else
        .print "never"
        .endif
; CHECK-NEXT: third

        .ifdef nowhere
        .print "never"
        .elseif 0
        .print "never"
        .else
        .print "else part"
        .endif
; CHECK-NEXT: else part

; Only the first .else after a skipped part is taken; a second .else then
; belongs to an assembled part and skips the rest silently.
        .if 0
        .print "never"
        .else
        .print "first else"
        .else
        .print "never"
        .endif
; CHECK-NEXT: first else

; Nested blocks in an assembled part are decided on their own.
        .if 1
          .if 0
          .print "never"
          .elseif 1
          .print "nested elseif"
          .endif
        .print "outer again"
        .else
          .if 1
          .print "never"
          .endif
        .endif
; CHECK-NEXT: nested elseif
; CHECK-NEXT: outer again
