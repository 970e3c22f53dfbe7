; Warnings: printed and harmless by default; --fatal-warnings fails the run
; on them (the same text, no object, a non-zero status); -W leaves them and
; the notes that explain them out.
; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=WARN --implicit-check-not=error:
; RUN: test -s %t.o
; RUN: not %qxas --fatal-warnings %s -o %t.o 2>&1 | FileCheck %s --check-prefix=WARN --implicit-check-not=error:
; RUN: not test -e %t.o
; RUN: sh -c '%qxas --fatal-warnings %s -o %t.o 2>/dev/null; echo status=$?' | FileCheck %s --check-prefix=STATUS
; STATUS: status=2
; RUN: %qxas -W %s -o %t.o 2>&1 | FileCheck %s --check-prefix=NONE --allow-empty
; RUN: %qxas --no-warn --fatal-warnings %s -o %t.o 2>&1 | FileCheck %s --check-prefix=NONE --allow-empty
; RUN: test -s %t.o
; NONE-NOT: {{.}}
        .text
f:      load_l  [1]
g:      load_l  [2]
; WARN: warnings.s:[[#@LINE-1]]:1: warning: ignore label 'g' because it is placed inside the paragraph
        complete
        .alias A 1
        .alias A 2
; WARN-NEXT: warnings.s:[[#@LINE-1]]:16: warning: alias 'A' is redefined
; WARN-NEXT: warnings.s:[[#@LINE-3]]:16: note: this is the location of the previous alias 'A' definition

; -W keeps errors and their notes.
; RUN: printf '.warning "w"\n.if 1\n' > %t.s
; RUN: not %qxas -W %t.s -o %t.o 2>&1 | FileCheck %s --check-prefix=ERR --implicit-check-not=warning:
; ERR: error: unexpected end of file in .if
; ERR-NEXT: note: here is the start of .if
