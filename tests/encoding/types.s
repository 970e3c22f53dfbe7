; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=MSG --allow-empty --implicit-check-not=warning: --implicit-check-not=error:
; MSG-NOT: {{.}}
; RUN: llvm-objcopy-14 -O binary --only-section=.text %t.o %t.bin
; RUN: od -Ax -tx1 -v -w4 %t.bin | FileCheck %s --match-full-lines
; RUN: readelf -a %t.o 2>&1 | FileCheck %s --check-prefix=ELF '--implicit-check-not={{[Ww]arning|[Ee]rror}}'
; RUN: objdump -h %t.o 2>&1 | FileCheck %s --check-prefix=OBJ '--implicit-check-not={{[Ww]arning|[Ee]rror}}'
; ELF: ELF Header:
; OBJ: .text
;
; The operand type of the suffix in bits 19-22 and the operation code in
; bits 25-31: "abs" (code 7) with every suffix, then codes at the edges.
        .text
p:      abs_b @1
; CHECK:      000000 01 00 08 0e
        abs_s @1
; CHECK-NEXT: 000004 01 00 10 0e
        abs_l @1
; CHECK-NEXT: 000008 01 00 20 0e
        abs_q @1
; CHECK-NEXT: 00000c 01 00 40 0e
        abs_f @1
; CHECK-NEXT: 000010 01 00 28 0e
        abs_d @1
; CHECK-NEXT: 000014 01 00 48 0e
        abs_pb @1
; CHECK-NEXT: 000018 01 00 58 0e
        abs_ps @1
; CHECK-NEXT: 00001c 01 00 50 0e
        abs_pl @1
; CHECK-NEXT: 000020 01 00 60 0e
        abs_pf @1
; CHECK-NEXT: 000024 01 00 68 0e
; Code 1 and the largest code, 127, which fills bits 25-31.
        add_pf @1, @2
; CHECK-NEXT: 000028 42 00 68 02
        dmod_b @1, @2
; CHECK-NEXT: 00002c 42 00 08 fe
; "mod_q" and "swr_q" are one command under two names; "divrem_l" and
; "div_f" share code 4.
        mod_q @3, @4
; CHECK-NEXT: 000030 c4 00 40 ee
        swr_q @4, @5
; CHECK-NEXT: 000034 05 01 40 ee
        divrem_l @5, @6
; CHECK-NEXT: 000038 46 01 20 08
; The last before "complete" carries bit 18.
        div_f @1, @7
; CHECK-NEXT: 00003c 47 00 2c 08
        complete
; CHECK-NEXT: 000040
; CHECK-EMPTY:
