; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=MSG --implicit-check-not=warning: --implicit-check-not=error:
; RUN: llvm-objcopy-14 -O binary --only-section=.text %t.o %t.bin
; RUN: od -Ax -tx1 -v -w4 %t.bin | FileCheck %s --match-full-lines
; RUN: readelf -r %t.o | FileCheck %s --check-prefix=REL
; RUN: readelf -a %t.o 2>&1 | FileCheck %s --check-prefix=ELF '--implicit-check-not={{[Ww]arning|[Ee]rror}}'
; RUN: objdump -h %t.o 2>&1 | FileCheck %s --check-prefix=OBJ '--implicit-check-not={{[Ww]arning|[Ee]rror}}'
; REL: There are no relocations in this file.
; ELF: ELF Header:
; OBJ: .text
;
; Operand fields and argument formats of the command word: F1 at bit 6,
; F2 at bit 0, the format in bits 24 and 23. Absolute values need no
; relocation.
        .text
p:
; A mark encodes its distance, the same as the number.
m :=    abs_l @1
; CHECK:      000000 01 00 20 0e
        abs_l @1
; CHECK-NEXT: 000004 01 00 20 0e
        add_l @m, [@m]
; CHECK-NEXT: 000008 82 00 a0 02
        add_l @2, [@2]
; CHECK-NEXT: 00000c 82 00 a0 02
        abs_l @m
; CHECK-NEXT: 000010 04 00 20 0e

; Format 2: a reference, then a value. F2 holds the value form: bit 0 for
; brackets, bits 1-5 the base register (GPR24 is 31).
        add_l @1, 7
; CHECK-NEXT: 000014 40 00 20 03
; CHECK-NEXT: 000018 07 00 00 00
        add_l @1, [7]
; CHECK-NEXT: 00001c 41 00 20 03
; CHECK-NEXT: 000020 07 00 00 00
        add_l @1, #RETA 7
; CHECK-NEXT: 000024 42 00 20 03
; CHECK-NEXT: 000028 07 00 00 00
        add_l @1, [#RETA, 7]
; CHECK-NEXT: 00002c 43 00 20 03
; CHECK-NEXT: 000030 07 00 00 00
        add_l @1, #GPR24, 7
; CHECK-NEXT: 000034 7e 00 20 03
; CHECK-NEXT: 000038 07 00 00 00
; An empty bracketed offset is the value 0.
        add_l @1, [#GPR24]
; CHECK-NEXT: 00003c 7f 00 20 03
; CHECK-NEXT: 000040 00 00 00 00
        abs_l [#31, -4]
; CHECK-NEXT: 000044 3f 00 20 0f
; CHECK-NEXT: 000048 fc ff ff ff

; Format 3: a value first. Value words follow in operand order.
        add_l [1], #BP 2
; CHECK-NEXT: 00004c 46 00 a0 03
; CHECK-NEXT: 000050 01 00 00 00
; CHECK-NEXT: 000054 02 00 00 00
; The comma after a base register belongs to it, so the offset is needed.
        add_l #AOR, 0, [#NXTP]
; CHECK-NEXT: 000058 05 03 a0 03
; CHECK-NEXT: 00005c 00 00 00 00
; CHECK-NEXT: 000060 00 00 00 00
        add_l [#GPR24, 1], [#GPR23 2]
; CHECK-NEXT: 000064 fd 0f a0 03
; CHECK-NEXT: 000068 01 00 00 00
; CHECK-NEXT: 00006c 02 00 00 00
; A value word holds the low 32 bits of the value.
        add_l 0x123456789, -1
; CHECK-NEXT: 000070 00 00 a0 03
; CHECK-NEXT: 000074 89 67 45 23
; CHECK-NEXT: 000078 ff ff ff ff

; Shifts by a constant: the low 6 bits of the immediate in F2, format 0,
; no value word.
        sllcn_l @63, 63
; CHECK-NEXT: 00007c ff 0f 20 b0
        sllcn_l @2, 65
; MSG: [[#@LINE-1]]:21: warning: constant value for this command cannot be larger than 6 bit
; CHECK-NEXT: 000080 81 00 20 b0
; A symbol defined later is not known when the line is read: no warning.
        rorcn_b @2, later
; CHECK-NEXT: 000084 82 00 08 b8

; Register commands: the register number in F1, the operand's format as
; for a reference; "getrg" is always format 0.
        getrg_q #31
; CHECK-NEXT: 000088 c0 07 40 c8
        setrg_q #RETA, [@1]
; CHECK-NEXT: 00008c 41 00 c0 c0
        modrg_l #GPR24, 7
; CHECK-NEXT: 000090 c0 07 20 cf
; CHECK-NEXT: 000094 07 00 00 00
        setjcnt_l #SP, [#AOR, 2]
; CHECK-NEXT: 000098 0d 01 20 d1
; CHECK-NEXT: 00009c 02 00 00 00
; Last before "complete", so bit 18 is set too.
        setrg_q #PSW, @4
; CHECK-NEXT: 0000a0 04 00 44 c0
        complete
; CHECK-NEXT: 0000a4
; CHECK-EMPTY:
        .set later, 2+64
