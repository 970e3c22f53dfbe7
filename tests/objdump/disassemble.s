; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=AS --implicit-check-not=error:
; RUN: %qxobjdump -d %t.o 2>%t.err | FileCheck %s --match-full-lines
; RUN: FileCheck %s --check-prefix=ERR --input-file=%t.err
; RUN: %qxobjdump -d %t.o 2>/dev/null | FileCheck %s --check-prefix=TABS --strict-whitespace
;
; Disassembly: one line per command with its offset, its command word and
; value words, and the command as the source writes it; `complete` after a
; command that ends its paragraph; each relocation beside the word it
; patches, and as the value of the operand. Every command tag and operand
; form is here, and data in a text section, which is printed as the
; directive that writes the same bytes (a relocated field as the directive
; of its width naming its symbol). Decoding starts afresh at each label.
        .text
        .globl  both
        .type   both, @function
        .weak   soft
; Two labels of one address.
first:
both:   abs_l   @2
        abs_l   [@3]
        abs_l   5
        abs_l   [data]
        abs_l   #SP, 8
        abs_l   [#GPR0, -1]
        complete
second: add_b   @1, @2
        sub_s   @1, [@63]
        mul_pf  @1, ext+4
        max_d   ext-8, [#BP, second]
        rolcn_q @2, 63
        wr_q    [#RETV], [soft]
; mod_q and swr_q are one command word; it reads as mod_q.
        mod_q   @0, @2
        swr_q   @3, [@4]
        setrg_q #PSW, @6
        modrg_l #AOR, [@7]
        setjcnt_l #GPR24, [#NXTP, 0x10]
        getrg_s #RETA
; A label inside a paragraph.
inside: divremu_l @1, @1
; AS: [[#@LINE-1]]:1: warning: ignore label 'inside' because it is placed inside the paragraph
        complete
        .long   5
        .byte   1, 2
        .long   ext+4
        .quad   second
        .short  data
; A data word that happens to be a command word reads as that command.
        .long   0x02240042
        .data
data:   .long   0
        .section .text.two, "ax"
third:  loadu_pl [#SP]
        complete
        .byte   0xab

; CHECK: {{.*}}.o: file format elf32-trellivax
; CHECK-LABEL: Disassembly of section .text:
; CHECK-EMPTY:
; CHECK-NEXT: 00000000 <first>:
; CHECK-NEXT: 00000000 <both>:
; CHECK-NEXT:        0: 0e200002                   abs_l @2
; CHECK-NEXT:        4: 0ea00003                   abs_l [@3]
; CHECK-NEXT:        8: 0f200000 00000005          abs_l 0x5
; CHECK-NEXT:       10: 0f200001 00000000          abs_l [.data] ; R_TRELLIVAX_32 .data
; CHECK-NEXT:       18: 0f200008 00000008          abs_l #SP, 0x8
; CHECK-NEXT:       20: 0f24000f ffffffff          abs_l [#GPR0, 0xffffffff]
; CHECK-NEXT:   complete
; CHECK-EMPTY:
; CHECK-NEXT: 00000028 <second>:
; CHECK-NEXT:       28: 02080042                   add_b @1, @2
; CHECK-NEXT:       2c: 0490007f                   sub_s @1, [@63]
; CHECK-NEXT:       30: 07680040 00000004          mul_pf @1, ext+0x4 ; R_TRELLIVAX_32 ext+0x4
; CHECK-NEXT:       38: 0bc80007 fffffff8 00000028 max_d ext-0x8, [#BP, .text+0x28] ; R_TRELLIVAX_32 ext-0x8, R_TRELLIVAX_32 .text+0x28
; CHECK-NEXT:       44: b64000bf                   rolcn_q @2, 63
; CHECK-NEXT:       48: edc002c1 00000000 00000000 wr_q [#RETV, 0x0], [soft] ; R_TRELLIVAX_32 soft
; CHECK-NEXT:       54: ee400002                   mod_q @0, @2
; CHECK-NEXT:       58: eec000c4                   mod_q @3, [@4]
; CHECK-NEXT:       5c: c0400006                   setrg_q #PSW, @6
; CHECK-NEXT:       60: cea00187                   modrg_l #AOR, [@7]
; CHECK-NEXT:       64: d12007c5 00000010          setjcnt_l #GPR24, [#NXTP, 0x10]
; CHECK-NEXT:       6c: c8100040                   getrg_s #RETA
; CHECK-EMPTY:
; CHECK-NEXT: 00000070 <inside>:
; CHECK-NEXT:       70: 28240041                   divremu_l @1, @1
; CHECK-NEXT:   complete
; CHECK-NEXT:       74: 00000005                   .long 0x00000005
; CHECK-NEXT:       78: 01 02                      .byte 0x01, 0x02
; CHECK-NEXT:       7a: 00000004                   .long ext+0x4 ; R_TRELLIVAX_32 ext+0x4
; CHECK-NEXT:       7e: 0000000000000028           .quad .text+0x28 ; R_TRELLIVAX_64 .text+0x28
; CHECK-NEXT:       86: 0000                       .short .data ; R_TRELLIVAX_16 .data
; CHECK-NEXT:       88: 02240042                   add_l @1, @2
; CHECK-NEXT:   complete
; CHECK-EMPTY:
; CHECK-NEXT: Disassembly of section .text.two:
; CHECK-EMPTY:
; CHECK-NEXT: 00000000 <third>:
; CHECK-NEXT:        0: e3640009 00000000          loadu_pl [#SP, 0x0]
; CHECK-NEXT:   complete
; CHECK-NEXT:        8: ab                         .byte 0xab
;
; ERR: qx-objdump-j6: warning: 6 places in executable sections decode to no command and are shown as data; the first is at 0x74 of .text in {{.*}}.o
;
; The columns are separated by tabs (written as such below), so that
; cutting the first two fields of each line leaves source.
; TABS: {{^}}      10:	0f200001 00000000         	abs_l [.data]	; R_TRELLIVAX_32 .data{{$}}
; TABS: {{^}}		complete{{$}}
