; Expressions nested a hundred thousand deep either assemble or give one
; clear error, in bounded time and memory; none exhausts the stack.
; Parentheses have a depth limit; prefix operators do not.
; RUN: python3 -c "n = 100000; print('.long ' + '(' * n + '1' + ')' * n)" > %t.paren.s
; RUN: not %qxas %t.paren.s -o %t.o 2>&1 | FileCheck %s --check-prefix=PAREN --implicit-check-not=error:
; PAREN: paren.s:1:1007: error: parentheses nested too deeply in expression
; RUN: python3 -c "n = 100000; print('.long ' + '-~' * n + '5\n.long ' + '-' * (n + 1) + '5')" > %t.prefix.s
; RUN: %qxas %t.prefix.s -o %t.o 2>&1 | FileCheck %s --allow-empty --implicit-check-not=error:
; RUN: llvm-objcopy-14 -O binary --only-section=.text %t.o %t.bin && od -An -tx1 %t.bin | FileCheck %s --check-prefix=PREFIX
; -~x is x+1: 100,000 times gives 100,005; 100,001 negations give -5.
; PREFIX: a5 86 01 00 fb ff ff ff
;
; A failing operand deep inside prefix operators is printed in its message
; as far as it was reduced.
; RUN: python3 -c "n = 100000; print('.long ' + '-' * n + '(u*2)')" > %t.undef.s
; RUN: not %qxas %t.undef.s -o %t.o 2>&1 | FileCheck %s --check-prefix=UNDEF --implicit-check-not=error:
; UNDEF: undef.s:1:7: error: invalid operands (*UND* and *ABS* sections) for infix operation 'u*2'
