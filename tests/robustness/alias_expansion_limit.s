; Aliases that double their text would expand one use into 2^60 names; one
; line gets at most a million replacements.
; RUN: python3 -c "n = 60; print(''.join('.alias A%%d A%%d+A%%d\n' %% (i, i + 1, i + 1) for i in range(n)) + '.alias A%%d 7\n.long A0\n.long A59' %% n)" > %t.double.s
; RUN: not %qxas %t.double.s -o %t.o 2>&1 | FileCheck %s --check-prefix=DOUBLE --implicit-check-not=error:
; DOUBLE: double.s:62:205: error: more than 1000000 alias replacements on one line, at 'A60'
