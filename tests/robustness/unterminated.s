; A file may end anywhere: inside a string, an escape, a block comment, a
; character literal or an alias definition. The lexer warns, completes the
; token and the file still assembles. Each source has no final end of line.
;
; RUN: printf '.ascii "abc' > %t.string.s
; RUN: %qxas %t.string.s -o %t.o 2>&1 | FileCheck %s --check-prefix=STRING --implicit-check-not=error:
; RUN: llvm-objcopy-14 -O binary --only-section=.text %t.o %t.bin && od -An -tx1 %t.bin | FileCheck %s --check-prefix=STRING-BYTES
; STRING: string.s:1:12: warning: end of file in string; '"' inserted
; STRING-BYTES: 61 62 63
;
; RUN: printf '.ascii "abc\\' > %t.escape.s
; RUN: %qxas %t.escape.s -o %t.o 2>&1 | FileCheck %s --check-prefix=ESCAPE --implicit-check-not=error:
; ESCAPE: escape.s:1:13: warning: end of file in escape character; '\0' inserted
; ESCAPE-NEXT: escape.s:1:13: warning: end of file in string; '"' inserted
;
; RUN: printf '.byte 1 /* comment' > %t.comment.s
; RUN: %qxas %t.comment.s -o %t.o 2>&1 | FileCheck %s --check-prefix=COMMENT --implicit-check-not=error:
; COMMENT: comment.s:1:19: warning: end of file in multiline comment; '*/' inserted
;
; RUN: printf ".byte '" > %t.char.s
; RUN: %qxas %t.char.s -o %t.o 2>&1 | FileCheck %s --check-prefix=CHAR --implicit-check-not=error:
; CHAR: char.s:1:8: warning: end of file after an one-character quote; '\0' inserted
; RUN: printf ".byte '\\\\" > %t.charesc.s
; RUN: %qxas %t.charesc.s -o %t.o 2>&1 | FileCheck %s --check-prefix=CHARESC --implicit-check-not=error:
; CHARESC: charesc.s:1:9: warning: end of file in escape character; '\0' inserted
;
; A number or a real cut short is complete as it stands.
; RUN: printf '.byte 0x' > %t.hex.s
; RUN: %qxas %t.hex.s -o %t.o 2>&1 | FileCheck %s --allow-empty --implicit-check-not=error: --implicit-check-not=warning:
; RUN: printf '.double 0f1.5e' > %t.real.s
; RUN: %qxas %t.real.s -o %t.o 2>&1 | FileCheck %s --check-prefix=REAL --implicit-check-not=error:
; REAL: real.s:1:9: warning: 1.5e is out of range; truncated to +inf.
;
; RUN: printf '.alias X "abc' > %t.alias.s
; RUN: %qxas %t.alias.s -o %t.o 2>&1 | FileCheck %s --check-prefix=ALIAS --implicit-check-not=error:
; ALIAS: alias.s:1:14: warning: end of file in string; '"' inserted
; RUN: printf '.alias X /* abc' > %t.aliascomment.s
; RUN: %qxas %t.aliascomment.s -o %t.o 2>&1 | FileCheck %s --check-prefix=ALIASCOMMENT --implicit-check-not=error:
; ALIASCOMMENT: aliascomment.s:1:16: warning: end of file in multiline comment; '*/' inserted
