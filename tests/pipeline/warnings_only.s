; A source with warnings only: the object is written, the run succeeds, and
; the warnings come at the end, after the verbose listing, in source order.
; RUN: rm -f %t.o
; RUN: %qxas -v %s -o %t.o 2>&1 | FileCheck %s --check-prefixes=CHECK,MSG --match-full-lines --implicit-check-not=warning:
; RUN: readelf -h -S %t.o | FileCheck %s --check-prefix=ELF
; Without -v only the warnings are printed.
; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=MSG --match-full-lines
; CHECK:      .text (flags: "ax", type: @progbits, entsize: 0)
; CHECK-EMPTY:
; CHECK-NEXT: .data (flags: "aw", type: @progbits, entsize: 0)
; CHECK-NEXT: 00000000: 7
; CHECK-NEXT: 00000001: <FILLING: repeat: 2; size: 8; fill: 0x41>
; CHECK-NEXT: 00000011: <FILLING: repeat: 0; size: 1; fill: 0>
; CHECK-EMPTY:
; CHECK-NEXT: .bss (flags: "aw", type: @nobits, entsize: 0)
; CHECK-EMPTY:
        .data
        .byte 7
        .warning "first"
; MSG:      {{.*}}warnings_only.s:[[#@LINE-1]]:18: warning: first
        .fill 2, 9, 0x41
; MSG-NEXT: {{.*}}warnings_only.s:[[#@LINE-1]]:18: warning: .fill size clamped to 8
        .space 0
; MSG-NEXT: {{.*}}warnings_only.s:[[#@LINE-1]]:16: warning: .space repeat count (0) is not positive, ignored
; MSG-NOT:  {{.}}

; The object holds .data's 17 bytes.
; ELF: Type: REL (Relocatable file)
; ELF: .data PROGBITS 00000000 000034 000011 00 WA 0 0 0
