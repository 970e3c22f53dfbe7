; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=MSG --allow-empty --implicit-check-not=warning: --implicit-check-not=error:
; MSG-NOT: {{.}}
; RUN: llvm-objcopy-14 -O binary --only-section=.text %t.o %t.bin
; RUN: od -Ax -tx1 -v -w4 %t.bin | FileCheck %s --match-full-lines
; RUN: readelf -r %t.o | FileCheck %s --check-prefix=REL
; RUN: readelf -a %t.o 2>&1 | FileCheck %s --check-prefix=ELF '--implicit-check-not={{[Ww]arning|[Ee]rror}}'
; RUN: objdump -h %t.o 2>&1 | FileCheck %s --check-prefix=OBJ '--implicit-check-not={{[Ww]arning|[Ee]rror}}'
; ELF: ELF Header:
; The image is exactly as long as the section, aligned as its largest
; alignment asks.
; OBJ: .text 0000005c {{.*}} 2**4
;
; Data directives and alignment between paragraphs of a text section: data
; is written as in a data section and padding with the block's fill byte,
; so every command word lands at its own offset, aligned or not. The command
; words here are 0e240001 ("abs_l @1" before "complete") and the like.
        .text
; A paragraph right after a byte starts at offset 1.
        .byte 0x11
p:      abs_l @1
        complete
; CHECK:      000000 11 01 00 24
; Padding with a fill byte, the low byte of a fill value defined later:
; 0x22 0x00 at 5, one byte of padding at 7.
        .short 0x22
        .p2align 3, fill
q:      abs_l @1
        complete
; CHECK-NEXT: 000004 0e 22 00 cc
; CHECK-NEXT: 000008 01 00 24 0e
; Without a fill value the padding is zeros.
        .byte 0x33
        .align 4
r:      abs_l 0x44
        complete
; CHECK-NEXT: 00000c 33 00 00 00
; CHECK-NEXT: 000010 00 00 24 0f
; CHECK-NEXT: 000014 44 00 00 00
; A maximum skip smaller than the padding leaves the block unaligned: the
; paragraph starts at 0x19.
        .byte 0x55
        .align 8, 0x77, 2
s:      abs_l @1
        complete
; CHECK-NEXT: 000018 55 01 00 24
; Values at their widths, with a relocation where they hold an address:
; the label q (8) at 0x1d, -2 in 8 bytes at 0x21, the float 1.5 at 0x29,
; 0x6677 at 0x2d.
        .long q
        .quad -2
        .float 0f1.5
        .short 0x6677
; CHECK-NEXT: 00001c 0e 08 00 00
; CHECK-NEXT: 000020 00 fe ff ff
; CHECK-NEXT: 000024 ff ff ff ff
; CHECK-NEXT: 000028 ff 00 00 c0
; CHECK-NEXT: 00002c 3f 77 66 61
; REL: 0000001d {{[0-9a-f]+}}03 {{.*}} .text{{$}}
; Strings, fillers and raw bytes: "a" in 16-bit units with its terminator
; at 0x2f, two 3-byte fill units at 0x33, one space byte at 0x39, the two
; bytes of -129 at 0x3a, then a paragraph at 0x3c.
        .string16 "a"
        .fill 2, 3, 0x112233
        .space 1
        .sleb128 -129
t:      abs_l @1
        complete
; CHECK-NEXT: 000030 00 00 00 33
; CHECK-NEXT: 000034 22 11 33 22
; CHECK-NEXT: 000038 11 00 ff 7e
; CHECK-NEXT: 00003c 01 00 24 0e
; Fifteen fill bytes before a paragraph that references a label before it.
        .byte 0xab
        .p2align 4, 0x99
u:      load_l [t]
        complete
; CHECK-NEXT: 000040 ab 99 99 99
; CHECK-NEXT: 000044 99 99 99 99
; CHECK-NEXT: 000048 99 99 99 99
; CHECK-NEXT: 00004c 99 99 99 99
; CHECK-NEXT: 000050 01 00 24 e1
; CHECK-NEXT: 000054 3c 00 00 00
; REL-NEXT: 00000054 {{[0-9a-f]+}}03 {{.*}} .text{{$}}
        .long 0x78563412
; CHECK-NEXT: 000058 12 34 56 78
; CHECK-NEXT: 00005c
; CHECK-EMPTY:
        .set fill, 0x1cc
