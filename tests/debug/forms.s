; RUN: %qxas -v %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; RUN: llvm-dwarfdump-14 --debug-line %t.o 2> %t.err | FileCheck %s --check-prefix=ROWS
; RUN: not grep -v -E -f %S/inputs/reader_noise.txt %t.err
; Every accepted form of .file and .loc: numbers as expressions, optional
; commas, the column left out before an option word, every option word,
; a repeated option, and fields that use symbols defined later. Nothing of
; them lands in the sections, and the three debug sections are made. Every
; row keeps the values its directive gives, at the address of the code that
; follows it.
        .file "forms.c"
        .file 1 "forms.c"
        .file 2, "lib/x.c"
        .file 1+2 "include/y.h"
        .loc 1 10
        .long 0x11
        .loc 2, 20, 5, is_stmt 1, discriminator 2
        .loc 1 11 basic_block
        .loc 1, 12, prologue_end, epilogue_begin
        .loc 3 13 7 isa 1 is_stmt 0 is_stmt 1
        .loc two line col is_stmt stmt
        .long 0x22
        .set two, 2
        .set line, 30
        .set col, 4
        .set stmt, 1
; CHECK:      .text (flags: "ax", type: @progbits, entsize: 0)
; CHECK-NEXT: 00000000: 0x11
; CHECK-NEXT: 00000004: 0x22
; CHECK-EMPTY:
; CHECK:      .bss (flags: "aw", type: @nobits, entsize: 0)
; CHECK-EMPTY:
; CHECK-NEXT: .debug_info (flags: "", type: @progbits, entsize: 0)
; CHECK-EMPTY:
; CHECK-NEXT: .debug_abbrev (flags: "", type: @progbits, entsize: 0)
; CHECK-EMPTY:
; CHECK-NEXT: .debug_line (flags: "", type: @progbits, entsize: 0)
; CHECK-EMPTY:

; ROWS:      include_directories[ 1] = "lib/"
; ROWS-NEXT: include_directories[ 2] = "include/"
; ROWS-NEXT: file_names[ 1]:
; ROWS-NEXT:   name: "forms.c"
; ROWS:      file_names[ 2]:
; ROWS-NEXT:   name: "x.c"
; ROWS:      file_names[ 3]:
; ROWS-NEXT:   name: "y.h"
; ROWS:      Address Line Column File ISA Discriminator Flags
; ROWS-NEXT: ---
; ROWS-NEXT: 0x0000000000000000 10 0 1 0 0 {{$}}
; ROWS-NEXT: 0x0000000000000004 20 5 2 0 2 is_stmt{{$}}
; ROWS-NEXT: 0x0000000000000004 11 0 1 0 0 basic_block{{$}}
; ROWS-NEXT: 0x0000000000000004 12 0 1 0 0 {{.*$}}
; ROWS-NEXT: 0x0000000000000004 13 7 3 {{[0-9]+}} 0 is_stmt{{$}}
; ROWS-NEXT: 0x0000000000000004 30 4 2 0 0 is_stmt{{$}}
; ROWS-NEXT: 0x0000000000000008 30 4 2 0 0 is_stmt end_sequence{{$}}
; ROWS-EMPTY:
