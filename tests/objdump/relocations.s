; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=AS --allow-empty --implicit-check-not=error: --implicit-check-not=warning:
; AS-NOT: {{.}}
; RUN: %qxobjdump -r %t.o | FileCheck %s --match-full-lines
; RUN: %qxobjdump -r -j .text %t.o | FileCheck %s --check-prefix=TEXT --match-full-lines
; RUN: %qxobjdump -d -r %t.o | FileCheck %s --check-prefix=DIS --match-full-lines
;
; Relocations, one table per relocation section, with the names of this
; object format, and the addend the field holds after the symbol. Beside
; -d the relocations of the code are shown in the disassembly, so only the
; others get tables.
        .text
        .weak   soft
top:    load_l  [ext+8]
        add_l   [#SP, soft], [here]
        complete
        .data
here:   .byte   ext
        .short  ext-2
        .long   top+0x10
        .quad   here
        .comm   pool, 4, 4
        .long   pool

; CHECK: {{.*}}.o: file format elf32-trellivax
; CHECK-EMPTY:
; CHECK-NEXT: RELOCATION RECORDS FOR [.text]:
; CHECK-NEXT: OFFSET   TYPE                VALUE
; CHECK-NEXT: 00000004 R_TRELLIVAX_32      ext+0x8
; CHECK-NEXT: 0000000c R_TRELLIVAX_32      soft
; CHECK-NEXT: 00000010 R_TRELLIVAX_32      .data
; CHECK-EMPTY:
; CHECK-EMPTY:
; CHECK-NEXT: RELOCATION RECORDS FOR [.data]:
; CHECK-NEXT: OFFSET   TYPE                VALUE
; CHECK-NEXT: 00000000 R_TRELLIVAX_8       ext
; CHECK-NEXT: 00000001 R_TRELLIVAX_16      ext-0x2
; CHECK-NEXT: 00000003 R_TRELLIVAX_32      .text+0x10
; CHECK-NEXT: 00000007 R_TRELLIVAX_64      .data
; CHECK-NEXT: 0000000f R_TRELLIVAX_32      pool
; CHECK-EMPTY:
; CHECK-EMPTY:
; CHECK-NOT: {{.}}
;
; TEXT: RELOCATION RECORDS FOR [.text]:
; TEXT-NEXT: OFFSET   TYPE                VALUE
; TEXT-NEXT: 00000004 R_TRELLIVAX_32      ext+0x8
; TEXT-NEXT: 0000000c R_TRELLIVAX_32      soft
; TEXT-NEXT: 00000010 R_TRELLIVAX_32      .data
; TEXT-EMPTY:
; TEXT-EMPTY:
; TEXT-NOT: {{.}}
;
; DIS: RELOCATION RECORDS FOR [.data]:
; DIS-NEXT: OFFSET   TYPE                VALUE
; DIS-NEXT: 00000000 R_TRELLIVAX_8       ext
; DIS-NEXT: 00000001 R_TRELLIVAX_16      ext-0x2
; DIS-NEXT: 00000003 R_TRELLIVAX_32      .text+0x10
; DIS-NEXT: 00000007 R_TRELLIVAX_64      .data
; DIS-NEXT: 0000000f R_TRELLIVAX_32      pool
; DIS-EMPTY:
; DIS-EMPTY:
; DIS-EMPTY:
; DIS-NEXT: Disassembly of section .text:
; DIS-EMPTY:
; DIS-NEXT: 00000000 <top>:
; DIS-NEXT:        0: e1200001 00000008          load_l [ext+0x8] ; R_TRELLIVAX_32 ext+0x8
; DIS-NEXT:        8: 03a40241 00000000 00000000 add_l [#SP, soft], [.data] ; R_TRELLIVAX_32 soft, R_TRELLIVAX_32 .data
; DIS-NEXT:   complete
; DIS-NOT: {{.}}
