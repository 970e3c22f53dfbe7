; RUN: not %qxas %s -o %t.o 2>%t.err | FileCheck %s --check-prefix=OUT --implicit-check-not=never
; RUN: FileCheck %s --input-file=%t.err --implicit-check-not=error: --implicit-check-not=warning: --implicit-check-not=note:
; Malformed conditions are reported and count as not holding; mismatched
; block directives are reported and otherwise ignored.

; A label defined further down is not known yet: both errors, part skipped.
        .if later
; CHECK: [[#@LINE-1]]:13: error: bad or irreducible absolute expression
; CHECK-NEXT: [[#@LINE-2]]:13: error: non-constant expression in '.if' statement
        .print "never"
        .else
        .print "if later else"
        .endif
; OUT: if later else
later:

; The .if above mentioned `ref` without defining it: .ifdef says no.
        .if ref
; CHECK: [[#@LINE-1]]:13: error: bad or irreducible absolute expression
; CHECK-NEXT: [[#@LINE-2]]:13: error: non-constant expression in '.if' statement
        .endif
        .ifdef ref
        .print "never"
        .endif
        .ifndef ref
        .print "ifndef referenced"
        .endif
; OUT-NEXT: ifndef referenced

; The non-constant error names the directive as written.
        .ifge 1 + later2
; CHECK: [[#@LINE-1]]:15: error: bad or irreducible absolute expression
; CHECK-NEXT: [[#@LINE-2]]:15: error: non-constant expression in '.ifge' statement
        .print "never"
        .endif
        .if 0
        .elseif later2
; CHECK: [[#@LINE-1]]:17: error: bad or irreducible absolute expression
; CHECK-NEXT: [[#@LINE-2]]:17: error: non-constant expression in '.elseif' statement
        .print "never"
        .endif
later2:

; A syntax error in the condition is its only message.
        .if (1
; CHECK: [[#@LINE-1]]:15: error: missing ')'
        .print "never"
        .endif
        .if 1 2
; CHECK: [[#@LINE-1]]:15: error: extra tokens at end of line from token '2'
        .print "never"
        .endif

        .ifdef 5
; CHECK: [[#@LINE-1]]:16: error: invalid identifier for '.ifdef'
        .print "never"
        .endif
        .ifnotdef "x"
; CHECK: [[#@LINE-1]]:19: error: invalid identifier for '.ifndef'
        .print "never"
        .endif
        .ifndef x y
; CHECK: [[#@LINE-1]]:19: error: extra tokens at end of line from token 'y'
        .print "never"
        .endif

        .ifeqs "a" "a"
; CHECK: [[#@LINE-1]]:20: error: expected comma, got '"a"'
        .print "never"
        .endif
        .ifnes "a", b
; CHECK: [[#@LINE-1]]:21: error: expected double quoted string, got 'b'
        .print "never"
        .endif
        .ifeqs a
; CHECK: [[#@LINE-1]]:16: error: expected double quoted string, got 'a'
        .print "never"
        .endif

; A second .else after an assembled part: the error, then both notes.
        .if 1
        .else
        .else
; CHECK: [[#@LINE-1]]:9: error: duplicate '.else'
; CHECK-NEXT: errors.s:[[#@LINE-3]]:9: note: here is the previous  '.else'
; CHECK-NEXT: errors.s:[[#@LINE-5]]:9: note: here is the previous  '.if'
        .print "never"
        .endif

; The second note names .if whatever opened the block; the .elseif notes
; name the opening directive.
        .ifnb x
        .else
        .elseif 1
; CHECK: [[#@LINE-1]]:9: error: '.elseif' after '.else'
; CHECK-NEXT: errors.s:[[#@LINE-3]]:9: note: here is the previous '.else'
; CHECK-NEXT: errors.s:[[#@LINE-5]]:9: note: here is the previous '.ifnb'
        .else
; CHECK: [[#@LINE-1]]:9: error: duplicate '.else'
; CHECK-NEXT: errors.s:[[#@LINE-7]]:9: note: here is the previous  '.else'
; CHECK-NEXT: errors.s:[[#@LINE-9]]:9: note: here is the previous  '.if'
        .print "never"
        .endif

; Skipped text reports the block directives it holds. A block opened
; directly in a skipped part is placed at the token after its name.
        .if 0
          .if   1
          .else junk
; CHECK: [[#@LINE-1]]:17: error: extra tokens at end of line from token 'junk'
          .else
; CHECK: [[#@LINE-1]]:11: error: duplicate '.else'
; CHECK-NEXT: errors.s:[[#@LINE-4]]:11: note: here is the previous  '.else'
; CHECK-NEXT: errors.s:[[#@LINE-6]]:17: note: here is the previous  '.if'
          .endif 1
; CHECK: [[#@LINE-1]]:18: error: extra tokens at end of line from token '1'
        .endif

        .endif
; CHECK: [[#@LINE-1]]:9: error: '.endif' without matching '.if'
        .else
; CHECK: [[#@LINE-1]]:9: error: '.else' without matching '.if'
        .elseif 1
; CHECK: [[#@LINE-1]]:9: error: '.elseif' without matching '.if'
; CHECK-NEXT: [[#@LINE-2]]:17: error: extra tokens at end of line from token '1'
        .elseif
; CHECK: [[#@LINE-1]]:9: error: '.elseif' without matching '.if'
        .print "still assembling"
; OUT-NEXT: still assembling

; Blocks left open at the end of the file, innermost first. Of the blocks
; opened in the skipped part of `.if 0`, the one directly in it is placed at
; the token after its name, the deeper one at its name.
        .ifdef later
        .if 0
          .ifndef   x
            .ifnb   y
; CHECK: errors.s:[[#@LINE+8]]:1: error: unexpected end of file in .ifnb
; CHECK-NEXT: errors.s:[[#@LINE-2]]:13: note: here is the start of .ifnb
; CHECK-NEXT: errors.s:[[#@LINE+6]]:1: error: unexpected end of file in .ifndef
; CHECK-NEXT: errors.s:[[#@LINE-5]]:21: note: here is the start of .ifndef
; CHECK-NEXT: errors.s:[[#@LINE+4]]:1: error: unexpected end of file in .if
; CHECK-NEXT: errors.s:[[#@LINE-8]]:9: note: here is the start of .if
; CHECK-NEXT: errors.s:[[#@LINE+2]]:1: error: unexpected end of file in .ifdef
; CHECK-NEXT: errors.s:[[#@LINE-11]]:9: note: here is the start of .ifdef
