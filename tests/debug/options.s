; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=QUIET --allow-empty
; RUN: readelf --debug-dump=line %t.o 2> %t.err | FileCheck %s --check-prefix=RAW
; RUN: llvm-dwarfdump-14 --debug-line %t.o 2>> %t.err | FileCheck %s --check-prefix=ROWS
; RUN: llvm-dwarfdump-14 --verify %t.o 2>> %t.err | FileCheck %s --check-prefix=VERIFY
; RUN: not grep -v -E -f %S/inputs/reader_noise.txt %t.err
; Rows with every option word. A discriminator is an extended opcode whose
; length covers its LEB128 operand and nothing more: a longer length would
; make every reader swallow the opcode after it and lose that row.
; QUIET-NOT: {{.}}
        .file 1 "opt.c"
        .loc 1 1 1 is_stmt 1
        .long 1
        .loc 1 2 2 discriminator 3
        .long 2
        .loc 1 3 3 prologue_end
        .long 3
        .loc 1 4 4 discriminator 200 is_stmt 1
        .long 4
        .loc 1 5 5 discriminator 300000
        .long 5
        .loc 1 6 epilogue_begin, basic_block
        .long 6
        .loc 1 7 7 isa 2 is_stmt 1
        .long 7
        .loc 1 8 8
        .long 8

; Each discriminator is 0, the length, the sub-opcode 4 and the operand of
; one, two or three bytes; the next opcode follows directly.
; RAW:      [0x[[#%.8x,D3:]]] Extended opcode 4: set Discriminator to 3
; RAW-NEXT: [0x[[#%.8x,D3+4]]] Special opcode
; RAW:      [0x[[#%.8x,D200:]]] Extended opcode 4: set Discriminator to 200
; RAW-NEXT: [0x[[#%.8x,D200+5]]] Special opcode
; RAW:      [0x[[#%.8x,D3E5:]]] Extended opcode 4: set Discriminator to 300000
; RAW-NEXT: [0x[[#%.8x,D3E5+6]]] Special opcode
; RAW:      Extended opcode 1: End of Sequence
; RAW-NOT:  Extended opcode

; The line program of this version has no opcodes for prologue_end,
; epilogue_begin and isa: those rows keep their address, line and column.
; ROWS:      Address Line Column File ISA Discriminator Flags
; ROWS-NEXT: ---
; ROWS-NEXT: 0x0000000000000000 1 1 1 0 0 is_stmt{{$}}
; ROWS-NEXT: 0x0000000000000004 2 2 1 0 3 {{$}}
; ROWS-NEXT: 0x0000000000000008 3 3 1 0 0 {{.*$}}
; ROWS-NEXT: 0x000000000000000c 4 4 1 0 200 is_stmt{{$}}
; ROWS-NEXT: 0x0000000000000010 5 5 1 0 300000 {{$}}
; ROWS-NEXT: 0x0000000000000014 6 0 1 0 0 basic_block{{.*$}}
; ROWS-NEXT: 0x0000000000000018 7 7 1 {{[0-9]+}} 0 is_stmt{{$}}
; ROWS-NEXT: 0x000000000000001c 8 8 1 0 0 {{$}}
; ROWS-NEXT: 0x0000000000000020 8 8 1 0 0 end_sequence{{$}}
; ROWS-EMPTY:

; VERIFY: No errors.
