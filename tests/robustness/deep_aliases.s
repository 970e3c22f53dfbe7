; Aliases chained a hundred thousand long are replaced to the end, or give
; one clear error for a loop.
; Alias chains: the name in each replay is replaced again, 100,000 times.
; RUN: python3 -c "n = 100000; print(''.join('.alias A%%d A%%d\n' %% (i, i + 1) for i in range(n)) + '.alias A%%d 7\n.long A0' %% n)" > %t.alias.s
; RUN: %qxas %t.alias.s -o %t.o 2>&1 | FileCheck %s --allow-empty --implicit-check-not=error:
; RUN: llvm-objcopy-14 -O binary --only-section=.text %t.o %t.bin && od -An -tx1 %t.bin | FileCheck %s --check-prefix=ALIAS
; ALIAS: 07 00 00 00
; RUN: python3 -c "n = 100000; print(''.join('.alias A%%d A%%d\n' %% (i, i + 1) for i in range(n)) + '.alias A%%d A0\n.long A0' %% n)" > %t.aloop.s
; RUN: not %qxas %t.aloop.s -o %t.o 2>&1 | FileCheck %s --check-prefix=ALOOP --implicit-check-not=error:
; ALOOP: aloop.s:100002:10: error: alias usage loop encountered at 'A0'
