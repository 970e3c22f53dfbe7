; Aliases that double their text would expand one use into 2^60 names; one
; line gets at most a million replacements.
; RUN: python3 -c "n = 60; print(''.join('.alias A%%d A%%d+A%%d\n' %% (i, i + 1, i + 1) for i in range(n)) + '.alias A%%d 7\n.long A0\n.long A59' %% n)" > %t.double.s
; RUN: not %qxas %t.double.s -o %t.o 2>&1 | FileCheck %s --check-prefix=DOUBLE --implicit-check-not=error:
; DOUBLE: double.s:62:205: error: more than 1000000 alias replacements on one line, at 'A60'

; Few replacements of a long text are bounded as well: one line replays at
; most 16 MiB of alias text. A13 would replay a 4 KiB text 8192 times. The
; error comes once, at its line; the next line has an allowance of its own
; (A1 is replaced), and assembly goes on (the error of the last line).
; RUN: python3 -c "print('.alias A0 1' + ' ' * 4095 + ''.join('\n.alias A%%d A%%d+A%%d' %% (i + 1, i, i) for i in range(13)) + '\n.long A13\n.long A1\n.byte 1 2')" > %t.bytes.s
; RUN: not %qxas %t.bytes.s -o %t.o 2>&1 | FileCheck %s --check-prefix=BYTES --implicit-check-not=error:
; BYTES: bytes.s:15:{{[0-9]+}}: error: more than 16777216 bytes of alias text on one line, at 'A0'
; BYTES-NEXT: bytes.s:17:9: error: extra tokens at end of line from token '2'
;
; A newline in a replayed string moves the positions of the names after it
; to later lines; they still draw on the allowance of the line they are used
; on. Each B<n> starts with the string "\x" and a newline (its definition
; warns of the newline once).
; RUN: python3 -c "q = chr(34) + chr(92) * 2 + 'x' + chr(10) + chr(34); print('.alias B0 1' + ' ' * 4095 + ''.join('\n.alias B%%d %%s B%%d B%%d' %% (i + 1, q, i, i) for i in range(13)) + '\nx B13\n.byte 1 2')" > %t.newline.s
; RUN: not %qxas %t.newline.s -o %t.o 2>&1 | FileCheck %s --check-prefix=NEWLINE --implicit-check-not=error:
; NEWLINE-DAG: newline.s:28:1: error: junk at end of line, first unrecognized token is 'x'
; NEWLINE-DAG: error: more than 16777216 bytes of alias text on one line, at 'B0'
; NEWLINE-DAG: newline.s:29:9: error: extra tokens at end of line from token '2'
