; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=AS --allow-empty --implicit-check-not=error: --implicit-check-not=warning:
; AS-NOT: {{.}}
; RUN: %qxobjdump -s %t.o | FileCheck %s --match-full-lines
; RUN: %qxobjdump -s -j .strtab %t.o | FileCheck %s --check-prefix=STRTAB --match-full-lines
;
; Contents in hexadecimal: sixteen bytes a line in four groups, in file
; order, then the printable ones as characters. Sections without bytes in
; the file (.bss, an empty section) are left out, and so are the symbol,
; string and relocation tables unless -j names them.
        .text
p:      abs_l   0x41424344
        complete
        .data
        .ascii  "Hello, J6!"
        .byte   0, 0x7f, 0x80, 0xff, 0x20, 0x7e, 9
        .bss
        .space  8
        .section .empty, "a"

; CHECK: {{.*}}.o: file format elf32-trellivax
; CHECK-EMPTY:
; CHECK-NEXT: Contents of section .text:
; CHECK-NEXT:  0000 0000240f 44434241                    ..$.DCBA
; CHECK-NEXT: Contents of section .data:
; CHECK-NEXT:  0000 48656c6c 6f2c204a 3621007f 80ff207e  Hello, J6!.... ~
; CHECK-NEXT:  0010 09                                   .
; CHECK-NOT: {{.}}
;
; STRTAB: Contents of section .strtab:
; STRTAB-NEXT:  0000 002e7465 7874002e 64617461 002e6273  ..text..data..bs
; STRTAB-NEXT:  0010 73007000 2e656d70 747900             s.p..empty.
; STRTAB-NOT: {{.}}
