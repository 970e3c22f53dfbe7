; An output path whose directory exists but takes no new file (/proc) gets
; past the command line and fails when the object is opened: the run
; reports it at the tool's name and fails with one error, and no object is
; left. The raw listings come before the object, so -t still writes them.
; RUN: rm -rf %t && mkdir -p %t && cd %t
; RUN: cd %t && sh -c '%qxas -t %s -o /proc/qx-as-j6-test.o; echo "exit $?"' 2>&1 | FileCheck %s --match-full-lines
; CHECK:      qx-as-j6: error: error occurred while initializing output file '/proc/qx-as-j6-test.o': can't open file
; CHECK-NEXT: {{.*}}output_error.s:[[#@LINE+3]]:18: warning: kept
; CHECK-NEXT: exit 1
; CHECK-NOT:  {{.}}
        .warning "kept"
        .data
        .byte 0x5a
; RUN: not test -e /proc/qx-as-j6-test.o
; RUN: cd %t && FileCheck %s --input-file=tcom.idm.txt --check-prefix=IDM --match-full-lines --strict-whitespace
; IDM:5A00000000000000
; RUN: cd %t && test -f tcom.ipm.txt && not test -s tcom.ipm.txt
