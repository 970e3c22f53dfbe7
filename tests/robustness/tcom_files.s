; The -t files replace whatever stands under their names: a symbolic link
; left there is replaced by the file, and what it points to is untouched.
; RUN: rm -rf %t && mkdir -p %t && cd %t && echo precious > target.txt
; RUN: cd %t && ln -s target.txt tcom.idm.txt && ln -s /dev/null tcom.ipm.txt
; RUN: cd %t && %qxas -t %s -o out.o
; RUN: cd %t && test ! -L tcom.idm.txt && test ! -L tcom.ipm.txt && test -f tcom.idm.txt
; RUN: cd %t && FileCheck %s --input-file=target.txt --check-prefix=TARGET --match-full-lines
; TARGET: precious
; RUN: cd %t && FileCheck %s --input-file=tcom.idm.txt --check-prefix=DATA --match-full-lines
; DATA: 0102030405060708
; Nothing else is left in the directory (no temporary file).
; RUN: cd %t && ls -A | FileCheck %s --check-prefix=LS --match-full-lines
; LS: out.o
; LS-NEXT: target.txt
; LS-NEXT: tcom.idm.txt
; LS-NEXT: tcom.ipm.txt
; LS-NOT: {{.}}

; A file that cannot be written whole is an error, and no file is left
; under its name. Files beyond 64 bytes are refused by the size limit.
; RUN: cd %t && rm -f tcom.* && not prlimit --fsize=64 %qxas -t %s -o big.o 2>&1 | FileCheck %s --check-prefix=SHORT --match-full-lines
; SHORT: qx-as-j6: error: failed to write file 'tcom.idm.txt': File too large
; SHORT: qx-as-j6: error: can't write into specified file
; RUN: cd %t && test ! -e tcom.idm.txt && test ! -e big.o
        .data
        .byte 1, 2, 3, 4, 5, 6, 7, 8
        .fill 64, 1, 0xAA
        .text
        .byte 0x90
