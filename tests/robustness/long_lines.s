; Lines of ten million characters: a string, a label and a comment.
; RUN: python3 -c "print('.ascii \"' + 'a' * 10000000 + '\"')" > %t.str.s
; RUN: %qxas %t.str.s -o %t.o 2>&1 | FileCheck %s --allow-empty --implicit-check-not=error:
; RUN: llvm-readelf-14 -S %t.o | FileCheck %s --check-prefix=STR
; STR: .text PROGBITS 00000000 000034 989680
; The label's name goes whole into the string table: 10,000,000 bytes, its
; terminator and the 19 bytes of the other names.
; RUN: python3 -c "print('x' * 10000000 + ': .byte 1\n;' + 'c' * 10000000 + '\n.byte 2')" > %t.label.s
; RUN: %qxas %t.label.s -o %t.o 2>&1 | FileCheck %s --allow-empty --implicit-check-not=error:
; RUN: llvm-readelf-14 -S %t.o | FileCheck %s --check-prefix=LABEL
; LABEL: .text PROGBITS 00000000 000034 000002
; LABEL: .strtab STRTAB 00000000 000036 989693
