; RUN: %qxas -v %s -o %t.o 2>%t.err | FileCheck %s --match-full-lines
; RUN: FileCheck %s --input-file=%t.err --check-prefix=MSG --allow-empty --implicit-check-not=warning: --implicit-check-not=error:
; MSG-NOT: {{.}}
; Every operand form as the verbose listing prints it. A command word is 4
; bytes and every value operand adds a 4-byte word; "complete" has none.
        .text
first:
second: load_l @1
; CHECK:      .text (flags: "ax", type: @progbits, entsize: 0)
; CHECK-NEXT: 00000000: load_l @0, @1
        add_l @1, [@2]
; CHECK-NEXT: 00000004: add_l @1, [ @2 ]
        abs_l 5
; CHECK-NEXT: 00000008: abs_l @0, 5
        add_l 1, 2
; CHECK-NEXT: 00000010: add_l 1, 2
        add_l @1, [ 12 ]
; CHECK-NEXT: 0000001C: add_l @1, [ 12 ]
        load_l [#SP, 8]
; CHECK-NEXT: 00000024: load_l @0, [ #4, 8 ]
        load_l #SP, 8
; CHECK-NEXT: 0000002C: load_l @0, #4, 8
; The comma after the register may be left out; in brackets the value too.
        load_l #SP 8
; CHECK-NEXT: 00000034: load_l @0, #4, 8
        load_l [#BP]
; CHECK-NEXT: 0000003C: load_l @0, [ #3, 0 ]
        load_l [ ]
; CHECK-NEXT: 00000044: load_l @0, [ 0 ]
; Marks print as the marked command's paragraph index.
ten := add_l @1, @2
; CHECK-NEXT: 0000004C: add_l @1, @2
        abs_l @ten
; CHECK-NEXT: 00000050: abs_l @0, $10
        add_l @ten, [@ten]
; CHECK-NEXT: 00000054: add_l $10, [ $10 ]
; A shift by constant keeps its immediate in the command word.
        sllcn_l @1, 63
; CHECK-NEXT: 00000058: sllcn_l @1, 63
; Registers by name and by number: GPR0 is 7, GPR24 is 31.
        getrg_l #GPR0
; CHECK-NEXT: 0000005C: getrg_l #7
        getrg_l #7
; CHECK-NEXT: 00000060: getrg_l #7
        getrg_q #GPR24
; CHECK-NEXT: 00000064: getrg_q #31
        setrg_q #SP, @1
; CHECK-NEXT: 00000068: setrg_q #4, @1
        setjcnt_l #RETA, [#AOR, 2]
; CHECK-NEXT: 0000006C: setjcnt_l #1, [ #6, 2 ]
        setrg_q #PSW, @4
; CHECK-NEXT: 00000074: setrg_q #0, @4
        complete
; CHECK-NEXT:           complete 
; A paragraph counts from 0 again.
again:  abs_l @1
; CHECK-NEXT: 00000078: abs_l @0, @1
        complete
; CHECK-NEXT:           complete 
; CHECK-EMPTY:
; CHECK-NEXT: .data (flags: "aw", type: @progbits, entsize: 0)
