; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=MSG --allow-empty
; MSG-NOT: {{.}}
; RUN: readelf -S -s -r -x .data %t.o | FileCheck %s
; RUN: readelf -a %t.o 2>&1 >/dev/null | FileCheck %s --check-prefix=CLEAN --allow-empty
; CLEAN-NOT: {{.}}
; Weak symbols go last in the symbol table; with no global symbol the first
; weak entry is .symtab's sh_info. A reference to a weak symbol defined in
; a section stays a reference to the symbol, so a linker can still replace
; it; an absolute weak symbol is written as its value.
        .weak wdef, wund, wabs, wunused
        .set wabs, 5
        .data
wdef:   .long 0
        .long wdef+2, wund, wabs
; CHECK:      .data             PROGBITS        00000000 000034 000010
; CHECK:      .symtab           SYMTAB          00000000 {{[0-9a-f]+}} 000070 10      5   4  4
; CHECK:      Relocation section '.rel.data' at offset {{.*}} contains 2 entries:
; CHECK-NEXT:  Offset     Info    Type            Sym.Value  Sym. Name
; CHECK-NEXT: 00000004  00000403 unrecognized: 3       00000000   wdef
; CHECK-NEXT: 00000008  00000503 unrecognized: 3       00000000   wund
; CHECK-EMPTY:
; CHECK-NEXT: Symbol table '.symtab' contains 7 entries:
; CHECK:        3: 00000000     0 SECTION LOCAL  DEFAULT    4 .bss
; CHECK-NEXT:   4: 00000000     0 NOTYPE  WEAK   DEFAULT    2 wdef
; CHECK-NEXT:   5: 00000000     0 NOTYPE  WEAK   DEFAULT  UND wund
; CHECK-NEXT:   6: 00000005     0 NOTYPE  WEAK   DEFAULT  ABS wabs
; CHECK-EMPTY:
; The addend 2 of wdef+2 and the value 5 of wabs are in place.
; CHECK:      0x00000000 00000000 02000000 00000000 05000000
