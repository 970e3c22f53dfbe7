; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=QUIET --allow-empty
; RUN: readelf -S -W %t.o 2> %t.err | FileCheck %s --check-prefix=SECTIONS
; RUN: llvm-dwarfdump-14 --debug-line %t.o 2>> %t.err | FileCheck %s --check-prefix=ROWS
; RUN: llvm-dwarfdump-14 --verify %t.o 2>> %t.err | FileCheck %s --check-prefix=VERIFY
; RUN: not grep -v -E -f %S/inputs/reader_noise.txt %t.err
; An empty .debug_line the source declared @nobits is filled like any other:
; libdwarf makes it a progbits section, and its line program goes to the file
; instead of leaving a header of size 0 that the relocation points into.
; QUIET-NOT: {{.}}
        .file 1 "nobits.c"
        .loc 1 4 2
        .long 0
        .loc 1 5 3
        .long 0
        .section .debug_line, "", @nobits

; SECTIONS:      .debug_line PROGBITS 00000000 {{[0-9a-f]+}} {{0*[1-9a-f][0-9a-f]*}} 00 0 0 0
; SECTIONS-NEXT: .rel.debug_line REL

; ROWS:      Address Line Column File ISA Discriminator Flags
; ROWS-NEXT: ---
; ROWS-NEXT: 0x0000000000000000 4 2 1 0 0 {{$}}
; ROWS-NEXT: 0x0000000000000004 5 3 1 0 0 {{$}}
; ROWS-NEXT: 0x0000000000000008 5 3 1 0 0 end_sequence{{$}}
; ROWS-EMPTY:

; VERIFY: No errors.
