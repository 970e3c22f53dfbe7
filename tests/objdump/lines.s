; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=AS --allow-empty --implicit-check-not=error: --implicit-check-not=warning:
; AS-NOT: {{.}}
; RUN: %qxobjdump -d -l %t.o | FileCheck %s --match-full-lines
; RUN: %qxobjdump -d %t.o | FileCheck %s --check-prefix=NOLINES --implicit-check-not=lines.s:
;
; With -l the disassembly shows, before the command at each row's address,
; the source file and line of that row of .debug_line: the file with its
; directory from the line table, the line. Each text section has its own
; sequence, tied to it by the relocation of its start address; a row at the
; end of a section marks no command and shows nothing.
        .file 1 "lines.s"
        .file 2 "lib/macros.inc"
        .text
f:
        .loc 1 10 3
        abs_l @1
        .loc 2 20 5
        add_l @1, 0x1234
        add_l @1, @2
        .loc 1 11
        complete
        .section .text.cold, "ax"
g:
        .loc 1 30
        abs_l @1
        .loc 1 31
        abs_l @1
        complete

; CHECK: {{.*}}.o: file format elf32-trellivax
; CHECK-EMPTY:
; CHECK-EMPTY:
; CHECK-NEXT: Disassembly of section .text:
; CHECK-EMPTY:
; CHECK-NEXT: 00000000 <f>:
; CHECK-NEXT: lines.s:10
; CHECK-NEXT:        0: 0e200001                   abs_l @1
; CHECK-NEXT: lib/macros.inc:20
; CHECK-NEXT:        4: 03200040 00001234          add_l @1, 0x1234
; CHECK-NEXT:        c: 02240042                   add_l @1, @2
; CHECK-NEXT:   complete
; CHECK-EMPTY:
; CHECK-NEXT: Disassembly of section .text.cold:
; CHECK-EMPTY:
; CHECK-NEXT: 00000000 <g>:
; CHECK-NEXT: lines.s:30
; CHECK-NEXT:        0: 0e200001                   abs_l @1
; CHECK-NEXT: lines.s:31
; CHECK-NEXT:        4: 0e240001                   abs_l @1
; CHECK-NEXT:   complete
; CHECK-NOT: {{.}}
;
; NOLINES: Disassembly of section .text:
