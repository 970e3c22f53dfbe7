; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=AS --allow-empty --implicit-check-not=error: --implicit-check-not=warning:
; AS-NOT: {{.}}
; RUN: %qxobjdump %t.o | FileCheck %s --match-full-lines
; RUN: %qxobjdump -h %t.o | FileCheck %s --match-full-lines
; RUN: %qxobjdump -h -j .code -j .rel.data -j .nothing %t.o 2>%t.err \
; RUN:   | FileCheck %s --check-prefix=ONLY --match-full-lines
; RUN: FileCheck %s --check-prefix=WARN --input-file=%t.err --match-full-lines
;
; Section headers, with or without -h: every header but the null one, in
; index order, with its type, its flags as letters, size, file offset and
; alignment. -j keeps the sections it names; a name no file has is warned
; about once, at the end.
        .text
p:      load_l  [ext]
        complete
        .data
        .long   1, p
        .bss
        .space  16
        .section .rodata.str, "aMS", @progbits, 1
        .asciz  "text"
        .section .note.x, "", @note
        .long   0
        .section .code, "ax"
        .p2align 3
q:      abs_l   @1
        complete

; CHECK: {{.*}}.o: file format elf32-trellivax
; CHECK-EMPTY:
; CHECK-NEXT: Sections:
; CHECK-NEXT: Idx Name              Type      Flags Size     Offset   Align
; CHECK-NEXT:   1 .text             PROGBITS  AX    00000008 00000034 0
; CHECK-NEXT:   2 .rel.text         REL       I     00000008 00000125 0
; CHECK-NEXT:   3 .data             PROGBITS  WA    00000008 0000003c 0
; CHECK-NEXT:   4 .rel.data         REL       I     00000008 0000012d 0
; CHECK-NEXT:   5 .bss              NOBITS    WA    00000010 00000044 0
; CHECK-NEXT:   6 .rodata.str       PROGBITS  AMS   00000005 00000044 0
; CHECK-NEXT:   7 .note.x           NOTE            00000004 00000049 0
; CHECK-NEXT:   8 .code             PROGBITS  AX    00000004 0000004d 8
; CHECK-NEXT:   9 .strtab           STRTAB          00000034 00000051 1
; CHECK-NEXT:  10 .symtab           SYMTAB          000000a0 00000085 4
; CHECK-NEXT:  11 .shstrtab         STRTAB          0000005a 00000315 1
;
; ONLY: Sections:
; ONLY-NEXT: Idx Name              Type      Flags Size     Offset   Align
; ONLY-NEXT:   4 .rel.data         REL       I     00000008 0000012d 0
; ONLY-NEXT:   8 .code             PROGBITS  AX    00000004 0000004d 8
; ONLY-NOT: {{.}}
;
; WARN: qx-objdump-j6: warning: section '.nothing' named by -j is in none of the files
; WARN-NOT: {{.}}
