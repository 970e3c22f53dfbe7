; An included file must be a regular file, as the source itself must: a FIFO
; or a character device would never end (or never answer). The .include is
; refused and assembly goes on. A directory stays a failed read.
; RUN: rm -rf %t && mkdir -p %t/dir && cd %t && mkfifo fifo
; RUN: cd %t && printf '.data\n.include "fifo"\n.include "/dev/zero"\n.include "dir"\n.byte 1\n' > main.s
; RUN: cd %t && not timeout 60 %qxas main.s -o main.o 2>&1 | FileCheck %s --match-full-lines
; CHECK: main.s:3:1: error: can't open 'fifo' for reading: no regular file
; CHECK-NEXT: main.s:4:1: error: can't open '/dev/zero' for reading: no regular file
; CHECK-NEXT: dir:1:1: error: can't read data from file
; CHECK-NOT: {{.}}
        .data
