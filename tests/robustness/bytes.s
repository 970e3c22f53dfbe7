; NUL bytes and bytes above 0x7F are ordinary characters: inside strings and
; comments they are kept or ignored, anywhere else they are tokens of their
; own that the statement reports, a NUL byte quoted as \x00. The sources
; are written byte by byte.
;
; RUN: python3 -c "import sys; sys.stdout.buffer.write(b'.byte 1, 2\x00, 3\n\x00\n.byte \xe9\n\xff\xfe: .byte 4\n.byte 5\n')" > %t.bad.s
; RUN: not %qxas %t.bad.s -o %t.bad.o 2>&1 | FileCheck %s --check-prefix=BAD --implicit-check-not=error:
; RUN: not test -e %t.bad.o
; BAD: bad.s:1:11: error: extra tokens at end of line from token '\x00'
; BAD-NEXT: bad.s:2:1: error: junk at end of line, first unrecognized token is '\x00'
; BAD-NEXT: bad.s:3:7: error: expected expression or number or symbol name, got '{{.}}'
; BAD-NEXT: bad.s:4:1: error: junk at end of line, first unrecognized token is '{{.}}'
;
; RUN: python3 -c "import sys; sys.stdout.buffer.write(b'.ascii \"a\x00b\xe9\xff\"\n; \x00\xff\xe9 in a comment\n.byte 5 /* \x00\xe9 */ , 6 ; \xe9\n')" > %t.good.s
; RUN: %qxas %t.good.s -o %t.good.o 2>&1 | FileCheck %s --allow-empty --implicit-check-not=error: --implicit-check-not=warning:
; RUN: llvm-objcopy-14 -O binary --only-section=.text %t.good.o %t.bin && od -An -tx1 %t.bin | FileCheck %s --check-prefix=GOOD
; GOOD: 61 00 62 e9 ff 05 06
