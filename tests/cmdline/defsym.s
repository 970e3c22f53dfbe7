; --defsym NAME=VALUE sets NAME before the first line, as .set would, with
; VALUE in any integer notation of the source; a bad one is an error of the
; command line.
; RUN: %qxas --defsym DEBUG=1 --defsym LEVEL=0x21 --defsym NEG=-2 --defsym "CH='A" %s -o %t.o
; RUN: llvm-objcopy-14 -O binary --only-section=.data %t.o %t.bin && od -An -tx1 %t.bin | FileCheck %s --check-prefix=ON
; ON: 21 fe ff ff ff 41 44 02
; Without them .ifdef finds no symbol.
; RUN: %qxas %s -o %t.o
; RUN: llvm-objcopy-14 -O binary --only-section=.data %t.o %t.bin && od -An -tx1 %t.bin | FileCheck %s --check-prefix=OFF
; OFF: {{^}} 4e{{$}}
; The last of two for one name wins, and the source may set it again.
; RUN: %qxas --defsym LEVEL=1 --defsym LEVEL=0b11 --defsym DEBUG=017 --defsym NEG=0 --defsym CH=0 %s -o %t.o
; RUN: llvm-objcopy-14 -O binary --only-section=.data %t.o %t.bin && od -An -tx1 %t.bin | FileCheck %s --check-prefix=TWICE
; TWICE: 03 00 00 00 00 00 64 10
.data
.ifdef DEBUG
        .byte LEVEL
        .long NEG
        .byte CH
.else
        .byte 'N
.endif
.ifdef LEVEL
.if LEVEL > 0x20
        .byte 'D
.elseif LEVEL > 2
        .byte 'd
.else
        .byte 0
.endif
.endif
.ifdef DEBUG
        .set DEBUG, DEBUG + 1
        .byte DEBUG
.endif

; RUN: not %qxas --defsym X %s -o %t.o 2>&1 | FileCheck %s --check-prefix=BAD -DARG=X -DWHY="expected NAME=VALUE"
; RUN: not %qxas --defsym 1X=2 %s -o %t.o 2>&1 | FileCheck %s --check-prefix=BAD -DARG=1X=2 -DWHY="'1X' is not a symbol name"
; RUN: not %qxas --defsym X=0f1.5 %s -o %t.o 2>&1 | FileCheck %s --check-prefix=BAD -DARG=X=0f1.5 -DWHY="'0f1.5' is not an integer"
; RUN: not %qxas --defsym X=1+1 %s -o %t.o 2>&1 | FileCheck %s --check-prefix=BAD -DARG=X=1+1 -DWHY="'1+1' is not an integer"
; RUN: not %qxas --defsym "X=1 ; 2" %s -o %t.o 2>&1 | FileCheck %s --check-prefix=BAD "-DARG=X=1 ; 2" "-DWHY='1 ; 2' is not an integer"
; RUN: not %qxas --defsym X= %s -o %t.o 2>&1 | FileCheck %s --check-prefix=BAD -DARG=X= "-DWHY='' is not an integer"
; BAD: qx-as-j6: invalid value '[[ARG]]' for '--defsym' option: [[WHY]]
; BAD-NEXT: Usage:
; A name the source can't set is refused by the run, like a .set of it.
; RUN: not %qxas --defsym .text=1 %s -o %t.o 2>&1 | FileCheck %s --check-prefix=SECTION
; SECTION: qx-as-j6: error: symbol '.text' is already defined
