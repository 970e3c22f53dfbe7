; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=QUIET --allow-empty
; RUN: readelf -S -r --debug-dump=line -W %t.o 2> %t.err | FileCheck %s --check-prefix=RAW
; RUN: llvm-dwarfdump-14 --debug-line %t.o 2>> %t.err | FileCheck %s --check-prefix=ROWS
; RUN: llvm-dwarfdump-14 --verify %t.o 2>> %t.err | FileCheck %s --check-prefix=VERIFY
; RUN: not grep -v -E -f %S/inputs/reader_noise.txt %t.err
; Rows in two text sections: each section gets a line sequence of its own,
; starting at its section symbol and ending at its size, in the order of the
; section table (.text first, although .text.cold got the first row). Rows
; written in a later subsection land at their address, not in source order.
; QUIET-NOT: {{.}}
        .file 1 "seq.c"
        .section .text.cold, "ax"
        .loc 1 100 1
        .long 0xc0
        .long 0xc1
        .loc 1 101 2 is_stmt 1
        .long 0xc2
        .text 1
        .loc 1 30 3
        .long 0x30
        .text 0
        .loc 1 1 4 is_stmt 1
        .long 0x1
        .loc 1 2 5
        .long 0x2, 0x3
        .section .text.cold, "ax"
        .loc 1 102 6
        .long 0xc3
        .text 0
        .loc 1 3 7
        .long 0x4

; RAW: [ 1] .text PROGBITS 00000000 {{[0-9a-f]+}} 000014 00 AX 0 0 0
; RAW: [ 4] .text.cold PROGBITS 00000000 {{[0-9a-f]+}} 000010 00 AX 0 0 0
; RAW: [ 9] .rel.debug_line REL 00000000 {{[0-9a-f]+}} 000010 08 11 8 0
; RAW:      Relocation section '.rel.debug_line' at offset {{.*}} contains 2 entries:
; RAW-NEXT: Offset Info Type Sym. Value Symbol's Name
; RAW-NEXT: [[#%.8x,TEXT:]] 00000103 unrecognized: 3 00000000 .text
; RAW-NEXT: [[#%.8x,COLD:]] 00000403 unrecognized: 3 00000000 .text.cold
; RAW-NEXT: Raw dump of debug contents of section .debug_line:

; Each sequence opens with the address its relocation fills in.
; RAW:      Line Number Statements:
; RAW-NEXT:   [0x[[#%.8x,TEXT-3]]] Extended opcode 2: set Address to 0
; RAW:        Extended opcode 1: End of Sequence
; RAW-EMPTY:
; RAW-NEXT:   [0x[[#%.8x,COLD-3]]] Extended opcode 2: set Address to 0
; RAW:        Extended opcode 1: End of Sequence
; RAW-EMPTY:
; RAW-EMPTY:
; RAW-NOT:  {{.}}

; ROWS:      Address Line Column File ISA Discriminator Flags
; ROWS-NEXT: ---
; ROWS-NEXT: 0x0000000000000000 1 4 1 0 0 is_stmt{{$}}
; ROWS-NEXT: 0x0000000000000004 2 5 1 0 0 {{$}}
; ROWS-NEXT: 0x000000000000000c 3 7 1 0 0 {{$}}
; ROWS-NEXT: 0x0000000000000010 30 3 1 0 0 {{$}}
; ROWS-NEXT: 0x0000000000000014 30 3 1 0 0 end_sequence{{$}}
; ROWS-NEXT: 0x0000000000000000 100 1 1 0 0 {{$}}
; ROWS-NEXT: 0x0000000000000008 101 2 1 0 0 is_stmt{{$}}
; ROWS-NEXT: 0x000000000000000c 102 6 1 0 0 {{$}}
; ROWS-NEXT: 0x0000000000000010 102 6 1 0 0 end_sequence{{$}}
; ROWS-EMPTY:

; VERIFY: No errors.
