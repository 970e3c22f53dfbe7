; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning: --implicit-check-not=note:
; Aliases are replaced wherever their names appear, also at the start of a
; statement; a comment is not part of the value. Replayed tokens carry the
; position of the use, the column counting on from the end of the name.
r5:
        .alias R1 r5 ; counter
R1:
; CHECK: [[#@LINE-1]]:4: error: symbol 'r5' is already defined at line [[#@LINE-3]]{{$}}

; A self-referencing alias expands once; the inner use is reported.
        .alias X X + 1
 X
; CHECK: [[#@LINE-1]]:4: error: alias usage loop encountered at 'X'
; CHECK: [[#@LINE-2]]:4: error: junk at end of line, first unrecognized token is 'X'

; Replacement is repeated on the replayed text.
        .alias A B
        .alias B 7
A
; CHECK: [[#@LINE-1]]:3: error: junk at end of line, first unrecognized token is '7'

; Redefinition: the warning, directly followed by the note.
        .alias A 8
; CHECK: [[#@LINE-1]]:16: warning: alias 'A' is redefined
; CHECK-NEXT: aliases.s:[[#@LINE-8]]:16: note: this is the location of the previous alias 'A' definition
A
; CHECK: [[#@LINE-1]]:3: error: junk at end of line, first unrecognized token is '8'

        .alias
; CHECK: [[#@LINE-1]]:15: error: expected alias name, got '<END OF LINE>'

; A name that is no identifier leaves the statement to the parser.
        .alias 5
; CHECK: [[#@LINE-1]]:9: error: junk at end of line, first unrecognized token is '.alias'
