; --diagnostics=caret follows each message that has a position with its
; source line and a caret under the column (tabs kept, so that the caret
; lines up); color adds colours; plain, like any run whose standard error
; stream is no terminal, prints the messages alone.
; RUN: not %qxas --diagnostics=caret %s -o %t.o 2>&1 | FileCheck %s --match-full-lines --strict-whitespace
; RUN: not %qxas --diagnostics=plain %s -o %t.o 2>&1 | FileCheck %s --check-prefix=PLAIN --match-full-lines
; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=PLAIN --match-full-lines
; PLAIN:{{.*}}diagnostics.s:[[#LINE:]]:10: error: extra tokens at end of line from token '2'
; PLAIN-NEXT:{{.*}}diagnostics.s:[[#LINE+4]]:17: warning: .warning directive invoked in source file
; PLAIN-NEXT:{{.*}}diagnostics.s:[[#LINE+9]]:9: error: junk at end of line, first unrecognized token is 'junk'
; PLAIN-NOT:{{.}}
	.byte	1 2
; CHECK:{{.*}}diagnostics.s:[[#@LINE-1]]:10: error: extra tokens at end of line from token '2'
; CHECK-NEXT:	.byte	1 2
; CHECK-NEXT:	     	  ^
        .warning
; CHECK-NEXT:{{.*}}diagnostics.s:[[#@LINE-1]]:17: warning: .warning directive invoked in source file
; CHECK-NEXT:        .warning
; CHECK-NEXT:                ^

        junk here
; CHECK-NEXT:{{.*}}diagnostics.s:[[#@LINE-1]]:9: error: junk at end of line, first unrecognized token is 'junk'
; CHECK-NEXT:        junk here
; CHECK-NEXT:        ^
; CHECK-NOT:{{.}}

; Colours: the position and text bold, the kind in its colour, the caret
; green.
; RUN: not %qxas --diagnostics=color %s -o %t.o 2> %t.color
; The bytes on one line, so that no sequence is split wherever the paths end.
; RUN: od -An -c -w65536 %t.color | FileCheck %s --check-prefix=COLOR
; COLOR: 033   [   1   m
; COLOR: 033   [   1   ;   3   1   m   e   r   r   o   r   :

; Control characters of a source line are shown, not sent to the terminal;
; a message in an included file shows the line of that file.
; RUN: printf '.byte 1 2 ; \033[31m\n' > %t.inc
; RUN: printf '.include "%t.inc"\n' > %t.s
; RUN: not %qxas --diagnostics=caret %t.s -o %t.o 2>&1 | FileCheck %s --check-prefix=CONTROL --match-full-lines --strict-whitespace
; CONTROL:{{.*}}.inc:1:9: error: extra tokens at end of line from token '2'
; CONTROL-NEXT:.byte 1 2 ; ^{{\[}}[31m
; CONTROL-NEXT:        ^
