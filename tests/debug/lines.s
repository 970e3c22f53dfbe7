; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=QUIET --allow-empty
; RUN: readelf -S -W %t.o 2> %t.err | FileCheck %s --check-prefix=SECTIONS
; RUN: readelf -r -s -W %t.o 2>> %t.err | FileCheck %s --check-prefix=RELOCS
; RUN: llvm-dwarfdump-14 --debug-info %t.o 2>> %t.err | FileCheck %s --check-prefix=UNIT
; RUN: readelf --debug-dump=info,abbrev %t.o 2>> %t.err | FileCheck %s --check-prefix=RAWUNIT
; RUN: readelf --debug-dump=line %t.o 2>> %t.err | FileCheck %s --check-prefix=RAW
; RUN: llvm-dwarfdump-14 --debug-line %t.o 2>> %t.err | FileCheck %s --check-prefix=ROWS
; RUN: llvm-dwarfdump-14 --verify %t.o 2>> %t.err | FileCheck %s --check-prefix=VERIFY
; RUN: not grep -v -E -f %S/inputs/reader_noise.txt %t.err
; Line information of a J6 function whose source lines come from two files,
; the second in a directory of its own: the object carries a compile unit, a
; line table with both files and one row per .loc, and the relocations that
; tie them to the code and to each other.
; QUIET-NOT: {{.}}
        .file 1 "lines.c"
        .file 2 "lib/x.c"
        .text
        .globl f
f:
        .loc 1 10 3 is_stmt 1
        abs_l @1
        .loc 2 20 5
        add_l @1, 0x1234
        .loc 1 11, 0, is_stmt 0
        add_l @1, @2
        .loc 1 9 7 is_stmt 1
        complete

; The debug sections follow the others in the order they were made, each
; that libdwarf relocates directly followed by its relocation section
; (linked to the symbol table, applying to the section before it).
; SECTIONS:      [Nr] Name              Type            Addr     Off    Size   ES Flg Lk Inf Al
; SECTIONS-NEXT: [ 0]                   NULL            00000000 000000 000000 00      0   0  0
; SECTIONS-NEXT: [ 1] .text             PROGBITS        00000000 000034 000010 00  AX  0   0  0
; SECTIONS-NEXT: [ 2] .data             PROGBITS        00000000 000044 000000 00  WA  0   0  0
; SECTIONS-NEXT: [ 3] .bss              NOBITS          00000000 000044 000000 00  WA  0   0  0
; SECTIONS-NEXT: [ 4] .debug_info       PROGBITS        00000000 000044 {{[0-9a-f]+}} 00      0   0  0
; SECTIONS-NEXT: [ 5] .rel.debug_info   REL             00000000 {{[0-9a-f]+}} 000010 08     10   4  0
; SECTIONS-NEXT: [ 6] .debug_abbrev     PROGBITS        00000000 {{[0-9a-f]+}} 000010 00      0   0  0
; SECTIONS-NEXT: [ 7] .debug_line       PROGBITS        00000000 {{[0-9a-f]+}} 00005d 00      0   0  0
; SECTIONS-NEXT: [ 8] .rel.debug_line   REL             00000000 {{[0-9a-f]+}} 000008 08     10   7  0
; SECTIONS-NEXT: [ 9] .strtab           STRTAB          00000000 {{[0-9a-f]+}} {{[0-9a-f]+}} 00      0   0  1
; SECTIONS-NEXT: [10] .symtab           SYMTAB          00000000 {{[0-9a-f]+}} 000080 10      9   7  4
; SECTIONS-NEXT: [11] .shstrtab         STRTAB          00000000 {{[0-9a-f]+}} {{[0-9a-f]+}} 00      0   0  1

; Every record is a 32-bit field, so each has this target's 32-bit type (3),
; whatever number libdwarf gave it: the unit's offsets into .debug_abbrev
; (at 6) and .debug_line (after the unit header, the abbreviation code and
; the name "lines.s"), and the start address of the line sequence against
; the section symbol of .text.
; RELOCS:      Relocation section '.rel.debug_info' at offset {{.*}} contains 2 entries:
; RELOCS-NEXT: Offset Info Type Sym. Value Symbol's Name
; RELOCS-NEXT: 00000006 00000503 unrecognized: 3 00000000 .debug_abbrev
; RELOCS-NEXT: 00000014 00000603 unrecognized: 3 00000000 .debug_line
; RELOCS-EMPTY:
; RELOCS-NEXT: Relocation section '.rel.debug_line' at offset {{.*}} contains 1 entry:
; RELOCS-NEXT: Offset Info Type Sym. Value Symbol's Name
; RELOCS-NEXT: 00000035 00000103 unrecognized: 3 00000000 .text
; RELOCS:      1: 00000000 0 SECTION LOCAL DEFAULT 1 .text
; RELOCS:      4: 00000000 0 SECTION LOCAL DEFAULT 4 .debug_info
; RELOCS-NEXT: 5: 00000000 0 SECTION LOCAL DEFAULT 6 .debug_abbrev
; RELOCS-NEXT: 6: 00000000 0 SECTION LOCAL DEFAULT 7 .debug_line
; RELOCS-NEXT: 7: 00000000 0 NOTYPE GLOBAL DEFAULT 1 f

; UNIT:      DW_TAG_compile_unit
; UNIT-NEXT:   DW_AT_name ("lines.s")
; UNIT-NEXT:   DW_AT_stmt_list (0x00000000)
; UNIT-NEXT:   DW_AT_language (DW_LANG_C)
; UNIT-NEXT:   DW_AT_comp_dir ("/{{.+}}/debug/")
; UNIT-NEXT:   DW_AT_producer ("Trellivax J6 assembler")
; UNIT-EMPTY:

; RAWUNIT:      Compilation Unit @ offset 0:
; RAWUNIT:        Version: 4
; RAWUNIT-NEXT:   Abbrev Offset: 0
; RAWUNIT-NEXT:   Pointer Size: 4
; RAWUNIT-NEXT: <0><b>: Abbrev Number: 1 (DW_TAG_compile_unit)
; RAWUNIT-NEXT:   <c> DW_AT_name : lines.s
; RAWUNIT-NEXT:   <14> DW_AT_stmt_list : 0
; RAWUNIT-NEXT:   <18> DW_AT_language : 2 (non-ANSI C)
; RAWUNIT-NEXT:   <19> DW_AT_comp_dir : /{{.+}}/debug/
; RAWUNIT-NEXT:   <{{[0-9a-f]+}}> DW_AT_producer : Trellivax J6 assembler
; RAWUNIT:        1 DW_TAG_compile_unit [no children]

; RAW:      DWARF Version: 4
; RAW:      Initial value of 'is_stmt': 0
; RAW:      The Directory Table (offset 0x19):
; RAW-NEXT:   1 lib/
; RAW-EMPTY:
; RAW-NEXT: The File Name Table (offset 0x1f):
; RAW-NEXT:   Entry Dir Time Size Name
; RAW-NEXT:   1 0 0 0 lines.c
; RAW-NEXT:   2 1 0 0 x.c
; RAW-EMPTY:
; RAW-NEXT: Line Number Statements:
; RAW-NEXT:   [0x00000032] Extended opcode 2: set Address to 0
; RAW:        Extended opcode 1: End of Sequence
; RAW-EMPTY:
; RAW-EMPTY:
; RAW-NOT:  {{.}}

; Rows keep the order of the code; is_stmt is 0 unless given.
; ROWS:      include_directories[ 1] = "lib/"
; ROWS-NEXT: file_names[ 1]:
; ROWS-NEXT:   name: "lines.c"
; ROWS-NEXT:   dir_index: 0
; ROWS:      file_names[ 2]:
; ROWS-NEXT:   name: "x.c"
; ROWS-NEXT:   dir_index: 1
; ROWS:      Address Line Column File ISA Discriminator Flags
; ROWS-NEXT: ---
; ROWS-NEXT: 0x0000000000000000 10 3 1 0 0 is_stmt{{$}}
; ROWS-NEXT: 0x0000000000000004 20 5 2 0 0 {{$}}
; ROWS-NEXT: 0x000000000000000c 11 0 1 0 0 {{$}}
; ROWS-NEXT: 0x0000000000000010 9 7 1 0 0 is_stmt{{$}}
; ROWS-NEXT: 0x0000000000000010 9 7 1 0 0 is_stmt end_sequence{{$}}
; ROWS-EMPTY:

; VERIFY: No errors.
