; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=WARN --implicit-check-not=error: --implicit-check-not=warning:
; RUN: readelf -S -r -x .debug_info -W %t.o 2> %t.err | FileCheck %s --check-prefix=OBJ
; RUN: llvm-dwarfdump-14 --debug-info --debug-line %t.o 2>> %t.err | FileCheck %s --check-prefix=DUMP
; RUN: llvm-dwarfdump-14 --verify %t.o 2>> %t.err | FileCheck %s --check-prefix=VERIFY
; RUN: not grep -v -E -f %S/inputs/reader_noise.txt %t.err
; A compiler that writes its own compile unit and leaves the line program
; to the assembler: its .debug_info and .debug_abbrev are assembled as
; written, with their own relocations, and the made .debug_line carries the
; rows its unit points to. The warning says .debug_line should have been
; supplied (empty); the object is written all the same and is sound.
        .file 1 "cu.c"
        .text
        .loc 1 7 2 is_stmt 1
        .long 1
        .loc 1 8 4
        .long 2

        .section .debug_abbrev
        .uleb128 1              ; abbreviation code
        .uleb128 0x11           ; DW_TAG_compile_unit
        .byte 0                 ; DW_CHILDREN_no
        .uleb128 0x03, 0x08     ; DW_AT_name, DW_FORM_string
        .uleb128 0x10, 0x17     ; DW_AT_stmt_list, DW_FORM_sec_offset
        .uleb128 0, 0
        .byte 0

        .section .debug_info
        .long info_end - info_start ; unit_length
info_start:
        .short 4                ; version
        .long .debug_abbrev     ; debug_abbrev_offset
        .byte 4                 ; address_size
        .uleb128 1
        .asciz "cu.c"
        .long .debug_line       ; DW_AT_stmt_list
info_end:

; WARN: {{^}}qx-as-j6: warning: empty .debug_line section not found in source code; debug information may be incorrect{{$}}

; The source's relocations stay its own; only .debug_line gets the
; producer's. Both kinds carry the 32-bit type, 3.
; OBJ:      [ 4] .debug_abbrev PROGBITS 00000000 {{[0-9a-f]+}} 00000a 00 0 0 0
; OBJ-NEXT: [ 5] .debug_info PROGBITS 00000000 {{[0-9a-f]+}} 000015 00 0 0 0
; OBJ-NEXT: [ 6] .rel.debug_info REL 00000000 {{[0-9a-f]+}} 000010 08 10 5 0
; OBJ-NEXT: [ 7] .debug_line PROGBITS 00000000 {{[0-9a-f]+}} {{0*[1-9a-f][0-9a-f]*}} 00 0 0 0
; OBJ-NEXT: [ 8] .rel.debug_line REL 00000000 {{[0-9a-f]+}} 000008 08 10 7 0
; OBJ:      Relocation section '.rel.debug_info' at offset {{.*}} contains 2 entries:
; OBJ-NEXT: Offset Info Type Sym. Value Symbol's Name
; OBJ-NEXT: 00000006 {{[0-9a-f]+}}03 {{.*}} .debug_abbrev
; OBJ-NEXT: 00000011 {{[0-9a-f]+}}03 {{.*}} .debug_line
; OBJ-EMPTY:
; OBJ-NEXT: Relocation section '.rel.debug_line' at offset {{.*}} contains 1 entry:
; OBJ-NEXT: Offset Info Type Sym. Value Symbol's Name
; OBJ-NEXT: 00000026 00000103 unrecognized: 3 00000000 .text
; OBJ:      Hex dump of section '.debug_info':
; OBJ:        0x00000000 11000000 04000000 00000401 63752e63 {{.*$}}
; OBJ-NEXT:   0x00000010 00000000 00 {{.*$}}

; DUMP:      DW_TAG_compile_unit
; DUMP-NEXT:   DW_AT_name ("cu.c")
; DUMP-NEXT:   DW_AT_stmt_list (0x00000000)
; DUMP-EMPTY:
; DUMP:      file_names[ 1]:
; DUMP-NEXT:   name: "cu.c"
; DUMP:      0x0000000000000000 7 2 1 0 0 is_stmt{{$}}
; DUMP-NEXT: 0x0000000000000004 8 4 1 0 0 {{$}}
; DUMP-NEXT: 0x0000000000000008 8 4 1 0 0 end_sequence{{$}}

; VERIFY: No errors.
