; An output that is the source file, however it is spelled, is refused
; before anything is written or removed; an included file that is the
; output is refused at its .include and left as it is.
; RUN: rm -rf %t && mkdir -p %t/sub && cd %t && cp %s a.s && cp %s keep.s
; RUN: cd %t && not %qxas a.s -o a.s 2>&1 | FileCheck %s --check-prefix=SAME --match-full-lines
; SAME: Error: can't write 'a.s': it is the source file 'a.s'
; RUN: cd %t && not %qxas a.s -o sub/../a.s 2>&1 | FileCheck %s --check-prefix=DOTS --match-full-lines
; DOTS: Error: can't write 'sub/../a.s': it is the source file 'a.s'
; A link to the source, hard or symbolic, is the same file.
; RUN: cd %t && ln a.s hard.o && not %qxas a.s -o hard.o 2>&1 | FileCheck %s --check-prefix=HARD --match-full-lines
; HARD: Error: can't write 'hard.o': it is the source file 'a.s'
; RUN: cd %t && ln -s a.s soft.o && not %qxas a.s -o soft.o 2>&1 | FileCheck %s --check-prefix=SOFT --match-full-lines
; SOFT: Error: can't write 'soft.o': it is the source file 'a.s'
; RUN: cd %t && cmp a.s keep.s && test -L soft.o
; A source named like the object it would get by default.
; RUN: cd %t && cp %s x.o && not %qxas x.o 2>&1 | FileCheck %s --check-prefix=DERIVED --match-full-lines
; DERIVED: Error: can't write './x.o': it is the source file 'x.o'
; RUN: cd %t && cmp x.o keep.s

; The output named by -o is a file the source includes.
; RUN: cd %t && printf '.data\n.byte 7\n' > inc.s && cp inc.s inc.keep
; RUN: cd %t && printf '.data\n.byte 1\n.include "inc.s"\n.byte 2\n' > main.s
; RUN: cd %t && not %qxas main.s -o inc.s 2>&1 | FileCheck %s --check-prefix=INC --match-full-lines
; INC: main.s:4:1: error: can't open 'inc.s' for reading: it is the output file
; RUN: cd %t && cmp inc.s inc.keep
; Spelled another way in the .include, it is still the output.
; RUN: cd %t && printf '.include "sub/../inc.s"\n' > other.s
; RUN: cd %t && not %qxas other.s -o inc.s 2>&1 | FileCheck %s --check-prefix=OTHER --match-full-lines
; OTHER: other.s:2:1: error: can't open 'sub/../inc.s' for reading: it is the output file
; RUN: cd %t && cmp inc.s inc.keep
; Another output is fine, and the include is read.
; RUN: cd %t && %qxas main.s -o main.o && llvm-readelf-14 -x .data main.o | FileCheck %s --check-prefix=DATA
; DATA: 0x00000000 010702
        .data
        .byte 1
