; .include opens a relative name as written first and then, when that
; fails, in each -I directory in command-line order; the first that opens is
; used, and messages name it by that path.
; RUN: rm -rf %t && mkdir -p %t/a %t/b %t/c && cd %t
; RUN: echo '.byte 0xA1' > a/defs.inc && echo '.byte 0xB1' > b/defs.inc
; RUN: echo '.byte 0xB2' > b/only.inc && echo 'junk' > c/bad.inc
; RUN: printf '.include "defs.inc"\n.include "only.inc"\n' > two.s
; RUN: %qxas -I a -I b two.s -o ab.o
; RUN: llvm-objcopy-14 -O binary --only-section=.text ab.o ab.bin && od -An -tx1 ab.bin | FileCheck %s --check-prefix=AB
; AB: a1 b2
; RUN: %qxas -I b -I a two.s -o ba.o
; RUN: llvm-objcopy-14 -O binary --only-section=.text ba.o ba.bin && od -An -tx1 ba.bin | FileCheck %s --check-prefix=BA
; BA: b1 b2

; A name that exists here wins over the directories.
; RUN: echo '.byte 0xCC' > defs.inc
; RUN: %qxas -I a -I b two.s -o here.o
; RUN: llvm-objcopy-14 -O binary --only-section=.text here.o here.bin && od -An -tx1 here.bin | FileCheck %s --check-prefix=HERE
; HERE: cc b2

; Messages name the path that opened.
; RUN: echo '.include "bad.inc"' > bad.s
; RUN: not %qxas -I a -I c bad.s -o bad.o 2>&1 | FileCheck %s --check-prefix=PATH --match-full-lines
; PATH: c/bad.inc:1:1: error: junk at end of line, first unrecognized token is 'junk'

; Not found anywhere: the message names the file as written, at the
; position where reading stands (the start of the next line). Without -I no
; directory is searched; an absolute name is never looked for in them.
; RUN: not %qxas -I a -I b %s -o %t/missing.o 2>&1 | FileCheck %s --check-prefix=MISSING --implicit-check-not=error:
; RUN: not %qxas two.s -o none.o 2>&1 | FileCheck %s --check-prefix=NONE --implicit-check-not=error:
; NONE: two.s:3:1: error: can't open file 'only.inc' for reading
; RUN: echo '.include "/only.inc"' > absolute.s
; RUN: not %qxas -I b absolute.s -o abs.o 2>&1 | FileCheck %s --check-prefix=ABS
; ABS: absolute.s:2:1: error: can't open file '/only.inc' for reading
        .include "nowhere.inc"
; MISSING: include_path.s:[[#@LINE]]:1: error: can't open file 'nowhere.inc' for reading
