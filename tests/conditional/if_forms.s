; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=never --implicit-check-not=error: --implicit-check-not=warning:
; Each form of .if, with a value that holds and one that does not. Assembled
; parts print their marker; the others would print "never".

        .if 1
        .print "if 1"
        .else
        .print "never"
        .endif
        .if 0
        .print "never"
        .else
        .print "if 0 else"
        .endif
; CHECK: if 1
; CHECK-NEXT: if 0 else

; An empty operand is 0.
        .if
        .print "never"
        .endif
        .ifeq
        .print "ifeq empty"
        .endif
; CHECK-NEXT: ifeq empty

        .ifne 2-3
        .print "ifne -1"
        .endif
        .ifne 5-5
        .print "never"
        .endif
        .ifeq 0
        .print "ifeq 0"
        .endif
        .ifeq -1
        .print "never"
        .endif
        .ifge 0
        .print "ifge 0"
        .endif
        .ifge -1
        .print "never"
        .endif
        .ifgt 1
        .print "ifgt 1"
        .endif
        .ifgt 0
        .print "never"
        .endif
        .ifle 0
        .print "ifle 0"
        .endif
        .ifle 1
        .print "never"
        .endif
        .iflt -1
        .print "iflt -1"
        .endif
        .iflt 0
        .print "never"
        .endif
; CHECK-NEXT: ifne -1
; CHECK-NEXT: ifeq 0
; CHECK-NEXT: ifge 0
; CHECK-NEXT: ifgt 1
; CHECK-NEXT: ifle 0
; CHECK-NEXT: iflt -1

; The comparison is signed 64-bit: the largest negative value is below 0.
        .iflt 0x8000000000000000
        .print "iflt min"
        .endif
; CHECK-NEXT: iflt min

; Reals are compared through their bit pattern: 0.5 is not 0, a negative
; real is below 0.
        .if 0f0.5
        .print "if 0.5"
        .endif
        .iflt 0f-2.5
        .print "iflt -2.5"
        .endif
        .ifgt 0f-2.5
        .print "never"
        .endif
; CHECK-NEXT: if 0.5
; CHECK-NEXT: iflt -2.5

; .ifdef knows labels defined before it.
here:
        .ifdef here
        .print "ifdef label"
        .endif
        .ifndef here
        .print "never"
        .endif
        .ifnotdef nowhere
        .print "ifnotdef unknown"
        .endif
        .ifdef nowhere
        .print "never"
        .endif
; A name only referenced so far is not defined.
        .long ref_only
        .ifdef ref_only
        .print "never"
        .endif
        .ifndef ref_only
        .print "ifndef referenced"
        .endif
; CHECK-NEXT: ifdef label
; CHECK-NEXT: ifnotdef unknown
; CHECK-NEXT: ifndef referenced

; .ifb sees only the end of line; a comment is blank. The operand of .ifnb
; is not parsed, so any text will do.
        .ifb ; only a comment
        .print "ifb comment"
        .endif
        .ifb x
        .print "never"
        .endif
        .ifnb ((( ] 5 + ,
        .print "ifnb unbalanced"
        .endif
        .ifnb
        .print "never"
        .endif
; CHECK-NEXT: ifb comment
; CHECK-NEXT: ifnb unbalanced

; Strings compare exactly, byte for byte.
        .ifeqs "a", "a"
        .print "ifeqs equal"
        .endif
        .ifeqs "a", "A"
        .print "never"
        .endif
        .ifeqs "a\0b", "a\0c"
        .print "never"
        .endif
        .ifnes "a", "A"
        .print "ifnes differ"
        .endif
        .ifnes "", ""
        .print "never"
        .endif
; CHECK-NEXT: ifeqs equal
; CHECK-NEXT: ifnes differ
