; Symbol definitions chained a hundred thousand long assemble, or give one
; clear error for a loop, in bounded time.
; Symbol definition chains, forward and backward, and one long loop.
; RUN: python3 -c "n = 100000; print('.set s0, 1\n' + ''.join('.set s%%d, s%%d + 1\n' %% (i + 1, i) for i in range(n)) + '.long s%%d' %% n)" > %t.back.s
; RUN: %qxas %t.back.s -o %t.o 2>&1 | FileCheck %s --allow-empty --implicit-check-not=error:
; RUN: llvm-objcopy-14 -O binary --only-section=.text %t.o %t.bin && od -An -tx1 %t.bin | FileCheck %s --check-prefix=CHAIN
; RUN: python3 -c "n = 100000; print(''.join('.set s%%d, s%%d + 1\n' %% (i, i + 1) for i in range(n)) + '.set s%%d, 1\n.long s0' %% n)" > %t.fwd.s
; RUN: %qxas %t.fwd.s -o %t.o 2>&1 | FileCheck %s --allow-empty --implicit-check-not=error:
; RUN: llvm-objcopy-14 -O binary --only-section=.text %t.o %t.bin && od -An -tx1 %t.bin | FileCheck %s --check-prefix=CHAIN
; CHAIN: a1 86 01 00
; The loop is reported once, where it is first found; the symbols that lead
; into it fail without a message of their own.
; RUN: python3 -c "n = 100000; print(''.join('.set s%%d, s%%d\n' %% (i, i + 1) for i in range(n)) + '.set s%%d, s0\n.long s0\n.long s5' %% n)" > %t.loop.s
; RUN: not %qxas %t.loop.s -o %t.o 2>&1 | FileCheck %s --check-prefix=LOOP --implicit-check-not=error:
; LOOP: loop.s:1:10: error: symbol definition loop encountered at 's0'
