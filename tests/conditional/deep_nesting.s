; 100,000 nested blocks, assembled, skipped whole, and skipped part by part
; through a run of .elseif parts: no stack is exhausted.
; RUN: python3 -c "n = 100000; print('.if 1\n' * n + '.print \"deep assembled\"\n' + '.endif\n' * n)" > %t.1.s
; RUN: %qxas %t.1.s -o %t.o 2>&1 | FileCheck %s --check-prefix=ASSEMBLED --implicit-check-not=error:
; ASSEMBLED: deep assembled
; RUN: python3 -c "n = 100000; print('.if 0\n' + '.if 1\n.print \"never\"\n.else\n' * n + '.endif\n' * n + '.else\n.print \"deep skipped\"\n.endif')" > %t.2.s
; RUN: %qxas %t.2.s -o %t.o 2>&1 | FileCheck %s --check-prefix=SKIPPED --implicit-check-not=error: --implicit-check-not=never
; SKIPPED: deep skipped
; RUN: python3 -c "n = 100000; print('.if 0\n' + '.elseif 0\n' * n + '.else\n.print \"after elseif run\"\n.endif')" > %t.3.s
; RUN: %qxas %t.3.s -o %t.o 2>&1 | FileCheck %s --check-prefix=ELSEIF --implicit-check-not=error:
; ELSEIF: after elseif run
; Left open, every block is reported at the end of the file.
; RUN: python3 -c "n = 100000; print('.ifdef x\n' * n)" > %t.4.s
; RUN: not %qxas %t.4.s -o %t.o 2>&1 | FileCheck %s --check-prefix=OPEN
; OPEN-COUNT-100000: error: unexpected end of file in .ifdef
