; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=AS --allow-empty --implicit-check-not=error: --implicit-check-not=warning:
; AS-NOT: {{.}}
; RUN: %qxobjdump -t %t.o | FileCheck %s --match-full-lines
; RUN: %qxobjdump -t -j .data %t.o | FileCheck %s --check-prefix=DATA --match-full-lines
;
; The symbol table: every entry after the null one, in table order, with
; its value, size, type, binding, section and name; *UND*, *ABS* and *COM*
; stand for the reserved section indices. With -j, only the symbols of the
; sections named.
        .text
        .globl  run
        .type   run, @function
run:    load_l  [ext]
        wr_l    @1, [counter]
        complete
        .size   run, maybe-run
        .weak   maybe
maybe:  abs_l   @1
        complete
        .data
        .type   counter, @object
counter: .long  0
        .size   counter, 4
        .set    limit, 0x40
        .comm   pool, 64, 8
        .long   pool

; CHECK: {{.*}}.o: file format elf32-trellivax
; CHECK-EMPTY:
; CHECK-NEXT: SYMBOL TABLE:
; CHECK-NEXT:  Num Value    Size     Type    Bind   Section          Name
; CHECK-NEXT:    1 00000000 00000000 SECTION LOCAL  .text            .text
; CHECK-NEXT:    2 00000000 00000000 SECTION LOCAL  .data            .data
; CHECK-NEXT:    3 00000000 00000000 SECTION LOCAL  .bss             .bss
; CHECK-NEXT:    4 00000000 00000004 OBJECT  LOCAL  .data            counter
; CHECK-NEXT:    5 00000040 00000000 NOTYPE  LOCAL  *ABS*            limit
; CHECK-NEXT:    6 00000000 00000010 FUNC    GLOBAL .text            run
; CHECK-NEXT:    7 00000000 00000000 NOTYPE  GLOBAL *UND*            ext
; CHECK-NEXT:    8 00000008 00000040 OBJECT  GLOBAL *COM*            pool
; CHECK-NEXT:    9 00000010 00000000 NOTYPE  WEAK   .text            maybe
; CHECK-EMPTY:
; CHECK-NOT: {{.}}
;
; DATA: SYMBOL TABLE:
; DATA-NEXT:  Num Value    Size     Type    Bind   Section          Name
; DATA-NEXT:    2 00000000 00000000 SECTION LOCAL  .data            .data
; DATA-NEXT:    4 00000000 00000004 OBJECT  LOCAL  .data            counter
; DATA-EMPTY:
; DATA-NOT: {{.}}
