; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; Labels, junk lines and unknown names.
first: second:
first:
; CHECK: [[#@LINE-1]]:1: error: symbol 'first' is already defined at line [[#@LINE-2]]{{$}}
  5 first
; CHECK: [[#@LINE-1]]:3: error: junk at end of line, first unrecognized token is '5'
unknown1 unknown2
; CHECK: [[#@LINE-1]]:1: error: junk at end of line, first unrecognized token is 'unknown1'
; The labels above opened a paragraph: the mark is taken, the number is junk.
mark := 1
; CHECK: [[#@LINE-1]]:9: error: junk at end of line, first unrecognized token is '1'
(a)
; CHECK: [[#@LINE-1]]:1: error: junk at end of line, first unrecognized token is '('
   #7
; CHECK: [[#@LINE-1]]:4: error: junk at end of line, first unrecognized token is '#'
second:third:
; CHECK: [[#@LINE-1]]:1: error: symbol 'second' is already defined at line 3{{$}}
; A label may stand before another statement on its line.
third: fourth: unknown3
; CHECK: [[#@LINE-1]]:1: error: symbol 'third' is already defined at line [[#@LINE-4]]{{$}}
; CHECK: [[#@LINE-2]]:16: error: junk at end of line, first unrecognized token is 'unknown3'
