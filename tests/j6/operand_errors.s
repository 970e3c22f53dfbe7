; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; Syntax errors in operands. Every command is still numbered, so each line is
; checked on its own.
p:
; Registers: by name or by number from 0 to 31.
        getrg_l #99
; CHECK: [[#@LINE-1]]:18: error: no such register  number '99'
        getrg_l #32
; CHECK: [[#@LINE-1]]:18: error: no such register  number '32'
        getrg_l #4294967300
; CHECK: [[#@LINE-1]]:18: error: no such register  number '4294967300'
        getrg_l #GPR25
; CHECK: [[#@LINE-1]]:18: error: no such register 'GPR25'
        getrg_l #-1
; CHECK: [[#@LINE-1]]:18: error: expected integer absolute number after '#', got '-'
; CHECK: [[#@LINE-2]]:19: error: extra tokens at end of line from token '1'
        getrg_l #0f1.5
; CHECK: [[#@LINE-1]]:18: error: expected integer absolute number after '#', got '0f1.5'
        getrg_l #
; CHECK: [[#@LINE-1]]:18: error: expected integer absolute number after '#', got '<END OF LINE>'

; Switchboard references: a distance or a mark.
        add_l @-1, @1
; CHECK: [[#@LINE-1]]:16: error: expected integer absolute number after '@', got '-'
; CHECK: [[#@LINE-2]]:17: error: expected comma and second argument, got '1'
        add_l @'a, @1
; CHECK: [[#@LINE-1]]:16: error: expected integer absolute number after '@', got ''a'
        abs_l @
; CHECK: [[#@LINE-1]]:16: error: expected integer absolute number after '@', got '<END OF LINE>'
        add_l @, @1
; CHECK: [[#@LINE-1]]:16: error: expected integer absolute number after '@', got ','
; CHECK: [[#@LINE-2]]:18: error: expected comma and second argument, got '@'
        add_l @1, [@nomark]
; CHECK: [[#@LINE-1]]:21: error: undefined paragraph command number label 'nomark'

; Missing commas, by what the comma introduces.
        add_l @1 @2
; CHECK: [[#@LINE-1]]:18: error: expected comma and second argument, got '@'
        add_l 1 2
; CHECK: [[#@LINE-1]]:17: error: expected comma and V2 field, got '2'
        add_l #SP
; CHECK: [[#@LINE-1]]:18: error: expected comma and V2 field, got '<END OF LINE>'
        sllcn_l @1 4
; CHECK: [[#@LINE-1]]:20: error: expected comma and second argument, got '4'
        setrg_q #SP @1
; CHECK: [[#@LINE-1]]:21: error: expected comma, got '@'
        add_l @1, @2 @3
; CHECK: [[#@LINE-1]]:22: error: extra tokens at end of line from token '@'

; Without a leading switchboard reference both operands are values.
        add_l 1, @2
; CHECK: [[#@LINE-1]]:18: error: expected expression or number or symbol name, got '@'
; CHECK: [[#@LINE-2]]:18: error: extra tokens at end of line from token '@'

; The register commands want a register; a shift by constant wants a
; switchboard reference first.
        getrg_l 5
; CHECK: [[#@LINE-1]]:17: error: extra tokens at end of line from token '5'
        setrg_q @1, @2
; CHECK: [[#@LINE-1]]:17: error: extra tokens at end of line from token '@'
        sllcn_l 3, 4
; CHECK: [[#@LINE-1]]:17: error: expected switchboard reference, got '3'

        sllcn_l @1, 1/0
; CHECK: [[#@LINE-1]]:21: error: division by zero in expression

; PSW is no base register, by name or by number.
        load_l #PSW, 4
; CHECK: [[#@LINE-1]]:17: error: register 'PSW' can not be used as a base register
        load_l [#0, 4]
; CHECK: [[#@LINE-1]]:18: error: register 'PSW' can not be used as a base register
; CHECK: [[#@LINE-2]]:23: error: expected ']', got '<END OF LINE>'
        setrg_q #PSW, @1
        getrg_l #PSW

; An operand that gives up skips to the end of the line, which it leaves for
; the statement: the checks that follow report what they find there, and the
; next line is read on its own.
        add_l #99, 4
; CHECK: [[#@LINE-1]]:16: error: no such register  number '99'
; CHECK: [[#@LINE-2]]:21: error: expected comma and V2 field, got '<END OF LINE>'
        add_l [#PSW, 4], 5
; CHECK: [[#@LINE-1]]:17: error: register 'PSW' can not be used as a base register
; CHECK: [[#@LINE-2]]:27: error: expected ']', got '<END OF LINE>'
; CHECK: [[#@LINE-3]]:27: error: expected comma and V2 field, got '<END OF LINE>'
        add_l 1+
; CHECK: [[#@LINE-1]]:17: error: expected expression or number or symbol name, got '<END OF LINE>'
; CHECK: [[#@LINE-2]]:17: error: expected comma and V2 field, got '<END OF LINE>'

        add_l 1+, 4
; CHECK: [[#@LINE-1]]:17: error: expected expression or number or symbol name, got ','
        add_l [@1]
; CHECK: [[#@LINE-1]]:16: error: expected expression or number or symbol name, got '@'
; CHECK: [[#@LINE-2]]:16: error: expected ']', got '@'
; CHECK: [[#@LINE-3]]:18: error: expected comma and V2 field, got ']'
        abs_l [@]
; CHECK: [[#@LINE-1]]:17: error: expected integer absolute number after '@', got ']'
; CHECK: [[#@LINE-2]]:18: error: expected ']', got '<END OF LINE>'

; Brackets must be closed.
        load_l [#SP, 8
; CHECK: [[#@LINE-1]]:23: error: expected ']', got '<END OF LINE>'
        load_l [@1
; CHECK: [[#@LINE-1]]:19: error: expected ']', got '<END OF LINE>'
        add_l [#SP, 4 5], 1
; CHECK: [[#@LINE-1]]:23: error: expected ']', got '5'
; CHECK: [[#@LINE-2]]:24: error: expected comma and V2 field, got ']'
        complete
