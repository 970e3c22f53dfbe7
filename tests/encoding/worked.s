; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=MSG --allow-empty --implicit-check-not=warning: --implicit-check-not=error:
; MSG-NOT: {{.}}
; RUN: llvm-objcopy-14 -O binary --only-section=.text %t.o %t.bin
; RUN: od -Ax -tx1 -v -w4 %t.bin | FileCheck %s --match-full-lines
; RUN: readelf -a %t.o 2>&1 | FileCheck %s --check-prefix=ELF '--implicit-check-not={{[Ww]arning|[Ee]rror}}'
; RUN: objdump -h %t.o 2>&1 | FileCheck %s --check-prefix=OBJ '--implicit-check-not={{[Ww]arning|[Ee]rror}}'
; ELF: ELF Header:
; OBJ: .text 00000040
;
; The reference encodings of J6 commands, one word per line as the image
; holds it (least significant byte first): offset, then the four bytes.
; Each stands inside a paragraph, so only the last command before
; "complete" carries the paragraph end (bit 18).
        .text
p:      abs_l @1
; CHECK:      000000 01 00 20 0e
; Two switchboard references: format 0, F1 = 1, F2 = 2.
        add_l @1, @2
; CHECK-NEXT: 000004 42 00 20 02
; A bracketed second reference: format 1, the word 0x02a00042.
        add_l @1, [@2]
; CHECK-NEXT: 000008 42 00 a0 02
; A shift keeps its immediate in F2 and always has format 0.
        sllcn_l @3, 5
; CHECK-NEXT: 00000c c5 00 20 b0
; Bracketed register-relative value: F2 = 2 * 4 + 1, then the value word.
        load_l [#SP, 8]
; CHECK-NEXT: 000010 09 00 20 e1
; CHECK-NEXT: 000014 08 00 00 00
        wr_l @1, [@2]
; CHECK-NEXT: 000018 42 00 a0 ec
; Two values: format 3, both fields 0, two value words in operand order.
        add_l 1, 2
; CHECK-NEXT: 00001c 00 00 a0 03
; CHECK-NEXT: 000020 01 00 00 00
; CHECK-NEXT: 000024 02 00 00 00
; The register goes into F1 as its number.
        setrg_q #SP, @1
; CHECK-NEXT: 000028 01 01 40 c0
        getrg_l #SP
; CHECK-NEXT: 00002c 00 01 20 c8
; A one-operand command keeps F1 empty; with a value it has format 2.
        abs_l 5
; CHECK-NEXT: 000030 00 00 20 0f
; CHECK-NEXT: 000034 05 00 00 00
; Directly before "complete", which adds no bytes of its own.
        abs_l 5
; CHECK-NEXT: 000038 00 00 24 0f
; CHECK-NEXT: 00003c 05 00 00 00
        complete
; CHECK-NEXT: 000040
; CHECK-EMPTY:
