; With -t the final bytes of .data and .text go to tcom.idm.txt and
; tcom.ipm.txt in the current directory: two upper-case hex digits per
; byte, eight bytes a line, an end of line after each full line only; a
; short last line is padded with 00 and has no end of line.
; RUN: rm -rf %t && mkdir -p %t

; 3 bytes: one padded line of 16 characters and no end of line; the empty
; .text gives an empty file.
; RUN: cd %t && %qxas -t %S/inputs/data3.s -o three.o
; RUN: cd %t && FileCheck %s --input-file=tcom.idm.txt --check-prefix=D3 --match-full-lines --strict-whitespace
; D3:01AB100000000000
; D3-NOT:{{.}}
; RUN: cd %t && wc -c < tcom.idm.txt | FileCheck %s --check-prefix=SIZE16
; SIZE16: {{^}}16{{$}}
; RUN: cd %t && wc -c < tcom.ipm.txt | FileCheck %s --check-prefix=SIZE0
; SIZE0: {{^}}0{{$}}

; 9 bytes: a full line with its end of line, then the ninth byte padded.
; RUN: cd %t && %qxas -t %S/inputs/data9.s -o nine.o
; RUN: cd %t && FileCheck %s --input-file=tcom.idm.txt --check-prefix=D9 --match-full-lines --strict-whitespace
; D9:0102030405060708
; D9-NEXT:FF00000000000000
; D9-NOT:{{.}}
; RUN: cd %t && wc -c < tcom.idm.txt | FileCheck %s --check-prefix=SIZE33
; SIZE33: {{^}}33{{$}}

; 16 bytes of .data from this file: two lines, each ending with an end of
; line. The bytes are those of the image, in its little-endian order. The
; .text listing holds .text's own bytes, 0x90 alignment padding included.
; RUN: cd %t && %qxas -t %s -o sixteen.o
; RUN: cd %t && FileCheck %s --input-file=tcom.idm.txt --check-prefix=D16 --match-full-lines --strict-whitespace
; D16:44332211BEBAFECA
; D16-NEXT:0001020304050607
; D16-NOT:{{.}}
; RUN: cd %t && wc -c < tcom.idm.txt | FileCheck %s --check-prefix=SIZE34
; SIZE34: {{^}}34{{$}}
; RUN: cd %t && FileCheck %s --input-file=tcom.ipm.txt --check-prefix=T16 --match-full-lines --strict-whitespace
; T16:C390909090909090
; T16-NEXT:0D00000000000000
; RUN: cd %t && wc -c < tcom.ipm.txt | FileCheck %s --check-prefix=SIZE33
        .data
        .long 0x11223344, 0xcafebabe
        .byte 0, 1, 2, 3, 4, 5, 6, 7
        .text
        .byte 0xc3
        .align 8, 0x90
        .byte 13

; Old listing files are replaced.
; RUN: cd %t && %qxas -t %S/inputs/data3.s -o three.o
; RUN: cd %t && wc -c < tcom.ipm.txt | FileCheck %s --check-prefix=SIZE0

; A directory named tcom.idm.txt cannot be opened: that is an error of the
; run, but tcom.ipm.txt and the object are still written and the run fails
; with one error.
; RUN: cd %t && rm -f tcom.idm.txt tcom.ipm.txt sixteen.o && mkdir tcom.idm.txt
; RUN: cd %t && sh -c '%qxas -t %s -o sixteen.o; echo "exit $?"' 2>&1 | FileCheck %s --check-prefix=DIR --match-full-lines
; DIR:      qx-as-j6: error: failed to open file 'tcom.idm.txt' for writing
; DIR-NEXT: exit 1
; DIR-NOT:  {{.}}
; RUN: cd %t && FileCheck %s --input-file=tcom.ipm.txt --check-prefix=T16 --match-full-lines --strict-whitespace
; RUN: cd %t && readelf -x .data sixteen.o | FileCheck %s --check-prefix=OBJ
; OBJ: 0x00000000 44332211 bebafeca 00010203 04050607
