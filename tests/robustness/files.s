; Sources that can't be read and objects that can't be written: each is
; reported, the run fails and no object is left behind.
;
; A file that opens but fails on reading (the kernel refuses reads of
; /proc/self/mem at offset 0), as the source and as an included file.
; RUN: rm -rf %t && mkdir -p %t/dir && cd %t
; RUN: not %qxas /proc/self/mem -o %t/mem.o 2>&1 | FileCheck %s --check-prefix=MEM --match-full-lines
; RUN: not test -e %t/mem.o
; MEM: /proc/self/mem:1:1: error: can't read data from file
; RUN: printf '.byte 1\n.include "/proc/self/mem"\n.include "dir"\n.byte 2\n' > %t/inc.s
; RUN: not %qxas %t/inc.s -o %t/inc.o 2>&1 | FileCheck %s --check-prefix=INC --match-full-lines
; RUN: not test -e %t/inc.o
; INC: /proc/self/mem:1:1: error: can't read data from file
; INC-NEXT: dir:1:1: error: can't read data from file
;
; An object that can't be created.
; RUN: printf '.byte 1\n' > %t/ok.s
; RUN: not %qxas %t/ok.s -o /proc/ok.o 2>&1 | FileCheck %s --check-prefix=CREATE --match-full-lines
; CREATE: qx-as-j6: error: error occurred while initializing output file '/proc/ok.o': can't open file
;
; An object that can't be written whole: the file-size limit stands for a
; full disk (with the signal ignored, a write past it fails). The partial
; object is removed.
; RUN: python3 -c "print('.byte ' + ','.join(['1'] * 5000))" > %t/big.s
; RUN: not bash -c "trap '' XFSZ; ulimit -f 2; exec %qxas %t/big.s -o %t/big.o" 2>&1 | FileCheck %s --check-prefix=FULL --match-full-lines
; RUN: not test -e %t/big.o
; FULL: qx-as-j6: error: can't write into specified file
;
; The same source always gives the same object, byte for byte: many
; sections, labels, external and common symbols and relocations, whose
; tables are keyed by name.
; RUN: python3 -c "print(''.join('.section .s%%d, \"aw\"\nl%%d: .long e%%d + %%d, l%%d\n.globl g%%d\ng%%d: .byte %%d\n.comm c%%d, %%d\n' %% (i, i, i, (i * 7) %% 5, i, i, i, i, i, i + 1) for i in range(300)))" > %t/many.s
; RUN: %qxas %t/many.s -o %t/once.o && %qxas %t/many.s -o %t/twice.o && cmp %t/once.o %t/twice.o
; RUN: llvm-readelf-14 -r %t/once.o | FileCheck %s --check-prefix=RELOCS
; RUN: llvm-readelf-14 -s %t/once.o | FileCheck %s --check-prefix=SYMBOLS
; RELOCS: Relocation section '.rel.s0'
; RELOCS: Relocation section '.rel.s299'
; SYMBOLS: c299
