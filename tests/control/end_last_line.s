; RUN: printf '.if 1\n.print "before"\n.end' > %t.s
; RUN: not %qxas %t.s -o %t.o 2>&1 | FileCheck %s
; .end on a last line without a newline still ends the file properly: the
; open block is reported.
; CHECK: before
; CHECK: error: unexpected end of file in .if
; CHECK: note: here is the start of .if
