; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; Errors of the symbol directives and their redefinition rules.
        .globl a, b,
; CHECK: symbol_errors.s:[[#@LINE-1]]:21: error: expected symbol name, got '<END OF LINE>'
        .weak 5, d
; CHECK: symbol_errors.s:[[#@LINE-1]]:15: error: expected symbol name, got '5'
        .local
; CHECK: symbol_errors.s:[[#@LINE-1]]:15: error: expected symbol name, got '<END OF LINE>'
; The name-and-comma prologue.
        .size 1, 2
; CHECK: symbol_errors.s:[[#@LINE-1]]:15: error: expected symbol name, got '1'
        .size s 2
; CHECK: symbol_errors.s:[[#@LINE-1]]:17: error: expected comma, got '2'
        .set
; CHECK: symbol_errors.s:[[#@LINE-1]]:13: error: expected symbol name, got '<END OF LINE>'
        .size s, (
; CHECK: symbol_errors.s:[[#@LINE-1]]:19: error: expected expression or number or symbol name, got '<END OF LINE>'
; .type
        .type f, function
; CHECK: symbol_errors.s:[[#@LINE-1]]:18: error: unrecognized symbol type, got 'function'
        .type f, @5
; CHECK: symbol_errors.s:[[#@LINE-1]]:18: error: unrecognized symbol type, got '@5'
        .type f, @func
; CHECK: symbol_errors.s:[[#@LINE-1]]:18: error: unrecognized symbol type, got '@func'
        .type f, "x"
; CHECK: symbol_errors.s:[[#@LINE-1]]:18: error: unrecognized symbol type, got '"x"'
        .type f, @function x
; CHECK: symbol_errors.s:[[#@LINE-1]]:28: error: extra tokens at end of line from token 'x'
; .set, .equ, .equiv
        .set x, 1
        .set x, 2
        .equiv x, 3
; CHECK: symbol_errors.s:[[#@LINE-1]]:16: error: symbol 'x' is already defined{{$}}
lab:
        .set lab, 1
; CHECK: symbol_errors.s:[[#@LINE-1]]:14: error: symbol 'lab' is already defined{{$}}
        .equ lab, 1
; CHECK: symbol_errors.s:[[#@LINE-1]]:14: error: symbol 'lab' is already defined{{$}}
        .equiv y, 1
y:
; CHECK: symbol_errors.s:[[#@LINE-1]]:1: error: symbol 'y' is already defined at line [[#@LINE-2]]{{$}}
        .set y, 2
; CHECK: symbol_errors.s:[[#@LINE-1]]:14: error: symbol 'y' is already defined{{$}}
        .equiv y, 2
; CHECK: symbol_errors.s:[[#@LINE-1]]:16: error: symbol 'y' is already defined{{$}}
        .set z, (
; CHECK: symbol_errors.s:[[#@LINE-1]]:18: error: expected expression or number or symbol name, got '<END OF LINE>'
; z got no definition, so .equiv may still define it.
        .equiv z, 4
; .lcomm and .comm
        .lcomm buf, -1
; CHECK: symbol_errors.s:[[#@LINE-1]]:21: error: size (-1) out of range
        .lcomm buf, later
; CHECK: symbol_errors.s:[[#@LINE-1]]:21: error: bad or irreducible absolute expression
        .lcomm lab, 4
; CHECK: symbol_errors.s:[[#@LINE-1]]:22: error: symbol 'lab' is already defined{{$}}
        .comm lab, 4
; CHECK: symbol_errors.s:[[#@LINE-1]]:15: error: symbol 'lab' is already defined{{$}}
        .comm c, 4, 3
; CHECK: symbol_errors.s:[[#@LINE-1]]:21: error: alignment not a power of 2
        .comm c, -4
; CHECK: symbol_errors.s:[[#@LINE-1]]:18: error: size (-4) out of range
        .comm c2, 4, 0x100000000
; CHECK: symbol_errors.s:[[#@LINE-1]]:22: error: alignment (4294967296) is too big; truncated to 0
        .comm c, 4
        .weak c
; CHECK: symbol_errors.s:[[#@LINE-1]]:15: error: symbol 'c' can not be both weak and common
        .set c, 1
; CHECK: symbol_errors.s:[[#@LINE-1]]:14: error: symbol 'c' is already defined{{$}}
        .lcomm c, 1
; CHECK: symbol_errors.s:[[#@LINE-1]]:20: error: symbol 'c' is already defined{{$}}
c:
; CHECK: symbol_errors.s:[[#@LINE-1]]:1: error: symbol 'c' is already defined at line [[#@LINE-8]]{{$}}
        .lcomm o, 4
        .comm o, 4
; CHECK: symbol_errors.s:[[#@LINE-1]]:15: error: symbol 'o' is already defined{{$}}
later:
