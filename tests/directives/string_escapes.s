; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --allow-empty --implicit-check-not=error: --implicit-check-not=warning:
; RUN: llvm-objcopy-14 -O binary --only-section=.text %t.o %t.bin
; RUN: od -An -tx1 -v -w64 %t.bin | FileCheck %s --check-prefix=BYTES --match-full-lines
; An escape cut short by a character that cannot continue it ends there, and
; that character is taken as it is: a backslash starts no new escape, and a
; newline is part of the string without a warning, which goes on on the next
; line.
        .ascii "\x\x41"
        .ascii "\1\q"
        .ascii "\x4\q"
        .ascii "\12\"
        .ascii "\x
"
        .ascii "\1
"
; Each directive above in order: 00 5c 78 34 31 | 01 5c 71 | 04 5c 71 |
; 0a 5c | 00 0a | 01 0a.
; BYTES: 00 5c 78 34 31 01 5c 71 04 5c 71 0a 5c 00 0a 01 0a
