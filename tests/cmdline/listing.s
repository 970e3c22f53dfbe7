; -a lists every source line in reading order, included files marked, with
; the section offset and the final bytes each line produced: J6 command and
; value words as 32-bit numbers, data bytes in their order, relocated fields
; marked with 'r', long runs continued on the lines after. The listing of
; inputs/listed.s (and the file it includes):
; RUN: cd %S/inputs && %qxas -a listed.s -o %t.o > %t.lst
; RUN: FileCheck %s --input-file=%t.lst --match-full-lines --strict-whitespace
; The same text into a file with -a=FILE (and -al=FILE); nothing on the
; standard output then.
; RUN: cd %S/inputs && %qxas -a=%t.file listed.s -o %t.o > %t.out && diff %t.lst %t.file && not test -s %t.out
; RUN: cd %S/inputs && %qxas -al=%t.al listed.s -o %t.o && diff %t.lst %t.al
; CHECK:qx-as-j6 listing of listed.s
; CHECK-NEXT:    1                                        ; Code, data, an include, an alignment and relocations.
; CHECK-NEXT:    2                                                .text
; CHECK-NEXT:    3                                                .globl  start
; CHECK-NEXT:    4 00000000 E1200001 00000004r            start:  load_l  [value]
; CHECK-NEXT:    5 00000008 03200040 00000005                     add_l   @1, 5
; CHECK-NEXT:    6 00000010 ED240041 00000004r                    wr_l    @1, [value]
; CHECK-NEXT:    7                                                complete
; CHECK-NEXT:    8                                                .data
; CHECK-NEXT:    9 00000000 01                                    .byte   1
; CHECK-NEXT:   10 00000001 000000                                .p2align 2
; CHECK-NEXT:   11 00000004 00000000r                     value:  .long   start
; CHECK-NEXT:   12                                                .include "listed.inc"
; CHECK-NEXT:>> listed.inc
; CHECK-NEXT:    1 00000008 3412 0600r                            .short  0x1234, value+2
; CHECK-NEXT:<< listed.s
; CHECK-NEXT:   13 0000000C 61206C6F 6E676572 20746578    	.ascii  "a longer text\n"
; CHECK-NEXT:   13 00000018 740A
; CHECK-NOT:{{.}}

; A failed run writes no listing.
; RUN: echo junk > %t.bad.s
; RUN: not %qxas -a=%t.none %t.bad.s -o %t.o 2>/dev/null > %t.none.out
; RUN: not test -e %t.none && not test -s %t.none.out

; A long run of bytes is cut after eight lines; an alignment lists its
; padding; a section without contents shows only where its bytes go.
; RUN: printf '.data\n.byte 1\n.align 8\n.space 100\n.bss\n.space 16\n' > %t.long.s
; RUN: %qxas -a %t.long.s -o %t.o | FileCheck %s --check-prefix=LONG --match-full-lines --strict-whitespace
; LONG:    3 00000001 00000000 000000               .align 8
; LONG-NEXT:    4 00000008 00000000 00000000 00000000    .space 100
; LONG-COUNT-7:    4 {{[0-9A-F]+}} 00000000 00000000 00000000
; LONG-NEXT:    4 00000068 ... 4 more bytes
; LONG-NEXT:    5                                        .bss
; LONG-NEXT:    6 00000000                               .space 16

; Only the lines read are listed: an included file up to its .end, and the
; main file up to its own; lines of a part left out by .if are listed
; without bytes.
; RUN: printf '.byte 1\n.end\n.byte 2\n' > %t.end.inc
; RUN: printf '.include "%t.end.inc"\n.if 0\n.byte 3\n.endif\n.byte 4\n.end\n.byte 5\n' > %t.end.s
; RUN: %qxas -a %t.end.s -o %t.o | FileCheck %s --check-prefix=END --match-full-lines --strict-whitespace
; END:    1                                        .include "{{.*}}.end.inc"
; END-NEXT:>> {{.*}}.end.inc
; END-NEXT:    1 00000000 01                            .byte 1
; END-NEXT:    2                                        .end
; END-NEXT:<< {{.*}}.end.s
; END-NEXT:    2                                        .if 0
; END-NEXT:    3                                        .byte 3
; END-NEXT:    4                                        .endif
; END-NEXT:    5 00000001 04                            .byte 4
; END-NEXT:    6                                        .end
; END-NOT:{{.}}
