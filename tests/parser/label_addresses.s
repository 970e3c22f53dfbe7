; RUN: %qxas %s -o %t.o 2>%t.err && not test -s %t.err
; RUN: readelf -s %t.o | FileCheck %s
; RUN: od -An -tx1 -j52 -N4 %t.o | FileCheck %s --check-prefix=BYTES
; Two labels on one line name the address of what follows them on the line.
        .data
        .byte 1, 2
first: second: .byte 7
third:
        .byte 8
; CHECK-DAG: 00000002 {{.*}} first
; CHECK-DAG: 00000002 {{.*}} second
; CHECK-DAG: 00000003 {{.*}} third
; BYTES: 01 02 07 08
