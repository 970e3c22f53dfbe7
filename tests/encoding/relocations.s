; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=MSG --allow-empty --implicit-check-not=warning: --implicit-check-not=error:
; MSG-NOT: {{.}}
; RUN: llvm-objcopy-14 -O binary --only-section=.text %t.o %t.bin
; RUN: od -Ax -tx1 -v -w4 %t.bin | FileCheck %s --match-full-lines
; RUN: readelf -r -s %t.o | FileCheck %s --check-prefix=REL
; RUN: readelf -a %t.o 2>&1 | FileCheck %s --check-prefix=ELF '--implicit-check-not={{[Ww]arning|[Ee]rror}}'
; RUN: objdump -h %t.o 2>&1 | FileCheck %s --check-prefix=OBJ '--implicit-check-not={{[Ww]arning|[Ee]rror}}'
; ELF: ELF Header:
; OBJ: .text
;
; Value words that depend on addresses: the word holds the offset (within
; the section, or added to an undefined symbol) and a relocation of type 3
; (32 bits) at the word's own offset names the section or the symbol.
        .text
p:      abs_l @1
; CHECK:      000000 01 00 20 0e
; A label of ".text" at 0x20.
        load_l [there]
; CHECK-NEXT: 000004 01 00 20 e1
; CHECK-NEXT: 000008 20 00 00 00
; REL: Relocation section '.rel.text' at offset 0x{{[0-9a-f]+}} contains 7 entries:
; REL: 00000008 {{[0-9a-f]+}}03 {{.*}} .text{{$}}
; An undefined symbol: word 0, or the added offset; each value word of a
; command gets its own relocation.
        add_l [ext], [ext+4]
; CHECK-NEXT: 00000c 41 00 a0 03
; CHECK-NEXT: 000010 00 00 00 00
; CHECK-NEXT: 000014 04 00 00 00
; REL-NEXT: 00000010 {{[0-9a-f]+}}03 {{.*}} ext{{$}}
; REL-NEXT: 00000014 {{[0-9a-f]+}}03 {{.*}} ext{{$}}
; A label of ".data" at 8.
        load_l dat
; CHECK-NEXT: 000018 00 00 24 e1
; CHECK-NEXT: 00001c 08 00 00 00
; REL-NEXT: 0000001c {{[0-9a-f]+}}03 {{.*}} .data{{$}}
        complete
there:  abs_l @1
; CHECK-NEXT: 000020 01 00 20 0e
; A difference of labels is absolute: no relocation.
        abs_l there-p
; CHECK-NEXT: 000024 00 00 20 0f
; CHECK-NEXT: 000028 20 00 00 00
; A base register with a symbolic offset.
        load_l [#SP, ext+12]
; CHECK-NEXT: 00002c 09 00 20 e1
; CHECK-NEXT: 000030 0c 00 00 00
; REL-NEXT: 00000030 {{[0-9a-f]+}}03 {{.*}} ext{{$}}
; A label of a later subsection: ".text 1" follows ".text 0", so "late"
; lies after the last command of this section's subsection 0.
        add_l @1, late+4
; CHECK-NEXT: 000034 40 00 20 03
; CHECK-NEXT: 000038 48 00 00 00
; REL-NEXT: 00000038 {{[0-9a-f]+}}03 {{.*}} .text{{$}}
; A local label that only a relocation needs is not kept as a symbol.
        load_l [.Lend]
; CHECK-NEXT: 00003c 01 00 24 e1
; CHECK-NEXT: 000040 48 00 00 00
; REL-NEXT: 00000040 {{[0-9a-f]+}}03 {{.*}} .text{{$}}
        complete
        .text 1
late:   abs_l @1
; CHECK-NEXT: 000044 01 00 24 0e
        complete
.Lend:
; CHECK-NEXT: 000048
; CHECK-EMPTY:

        .data
        .long 0, 0
dat:    .long 1

; REL: Symbol table '.symtab'
; REL-NOT: .Lend
; REL: GLOBAL DEFAULT UND ext
