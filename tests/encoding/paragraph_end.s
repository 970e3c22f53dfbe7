; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=MSG --implicit-check-not=warning: --implicit-check-not=error:
; RUN: llvm-objcopy-14 -O binary --only-section=.text %t.o %t.text
; RUN: od -Ax -tx1 -v -w4 %t.text | FileCheck %s --match-full-lines
; RUN: llvm-objcopy-14 -O binary --only-section=.text.b %t.o %t.b
; RUN: od -Ax -tx1 -v -w4 %t.b | FileCheck %s --check-prefix=B --match-full-lines
; RUN: readelf -a %t.o 2>&1 | FileCheck %s --check-prefix=ELF '--implicit-check-not={{[Ww]arning|[Ee]rror}}'
; RUN: objdump -h %t.o 2>&1 | FileCheck %s --check-prefix=OBJ '--implicit-check-not={{[Ww]arning|[Ee]rror}}'
; ELF: ELF Header:
; OBJ: .text 00000020
; OBJ: .text.b 00000008
;
; Bit 18 marks the last command of a paragraph, the one "complete" follows;
; "complete" itself adds no bytes. 0e200001 is "abs_l @1".
        .text
; A paragraph of one command is one word with the end bit.
one:    abs_l @1
        complete
; CHECK:      000000 01 00 24 0e
; Two paragraphs in a row: the end bit on the last command of each, and
; on no other.
first:  abs_l @1
        abs_l @1
        complete
; CHECK-NEXT: 000004 01 00 20 0e
; CHECK-NEXT: 000008 01 00 24 0e
second: abs_l @1
        abs_l @1
        complete
; CHECK-NEXT: 00000c 01 00 20 0e
; CHECK-NEXT: 000010 01 00 24 0e
; A mark in front of "complete" is dropped; the end bit stays.
marked: abs_l @1
m :=    complete
; CHECK-NEXT: 000014 01 00 24 0e
; The "complete" of an empty paragraph leaves it open and writes nothing;
; the paragraph ends at the next one.
empty:
        complete
; MSG: [[#@LINE-1]]:9: warning: empty paragraph
        abs_l @1
        complete
; CHECK-NEXT: 000018 01 00 24 0e
; A paragraph stays open while another section takes data; its last command
; gets the end bit although "complete" follows the switch back.
open:   abs_l @1
        .data
        .long 1
        .text
        complete
; CHECK-NEXT: 00001c 01 00 24 0e
; CHECK-NEXT: 000020
; CHECK-EMPTY:

; Every text section ends its own paragraphs.
        .section .text.b, "ax"
other:  abs_l @1
        abs_l @1
        complete
; B:      000000 01 00 20 0e
; B-NEXT: 000004 01 00 24 0e
; B-NEXT: 000008
; B-EMPTY:
