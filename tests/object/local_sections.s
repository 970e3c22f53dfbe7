; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=MSG --allow-empty
; MSG-NOT: {{.}}
; RUN: readelf -s -r -W %t.o 2> %t.err | FileCheck %s
; RUN: llvm-dwarfdump-14 --debug-line %t.o 2>> %t.err | FileCheck %s --check-prefix=ROWS
; RUN: not grep -v -E -f %S/../debug/inputs/reader_noise.txt %t.err
; Sections named like local labels (".L" first) keep their section symbols,
; unlike unreferenced ".L" labels: relocations against a section and the start
; of a section's line sequence name that symbol. A section nothing refers to
; keeps its symbol too, as every section does.
        .file 1 "local.c"
        .section .Ldata, "a"
x:      .long 0
.Llab:  .long 0
        .data
        .long x
        .section .Ltext, "ax"
        .loc 1 5
        .long 0
        .section .Lquiet, "a"
        .byte 1

; CHECK:      Relocation section '.rel.data' at offset {{.*}} contains 1 entry:
; CHECK-NEXT: Offset Info Type Sym. Value Symbol's Name
; CHECK-NEXT: 00000000 [[#%.6x,LDATA:]]03 unrecognized: 3 00000000 .Ldata
; CHECK:      Relocation section '.rel.debug_line' at offset {{.*}} contains 1 entry:
; CHECK-NEXT: Offset Info Type Sym. Value Symbol's Name
; CHECK-NEXT: {{[0-9a-f]+}} [[#%.6x,LTEXT:]]03 unrecognized: 3 00000000 .Ltext
; CHECK:      Symbol table '.symtab'
; CHECK:      [[#%d,LDATA]]: 00000000 0 SECTION LOCAL DEFAULT {{[0-9]+}} .Ldata
; CHECK:      [[#%d,LTEXT]]: 00000000 0 SECTION LOCAL DEFAULT {{[0-9]+}} .Ltext
; CHECK:      {{[0-9]+}}: 00000000 0 SECTION LOCAL DEFAULT {{[0-9]+}} .Lquiet
; CHECK-NOT:  .Llab

; ROWS:      0x0000000000000000 5 0 1 0 0 {{$}}
; ROWS-NEXT: 0x0000000000000004 5 0 1 0 0 end_sequence{{$}}
