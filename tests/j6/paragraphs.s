; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; Paragraphs: a label in a text section opens one, "complete" closes it, and
; commands have to stand inside one.
        add_l @1, @2
; CHECK: [[#@LINE-1]]:9: error: command 'add_l' is outside the paragraph
        complete
; CHECK: [[#@LINE-1]]:9: error: command 'complete' is outside the paragraph
early := abs_l @1
; CHECK: [[#@LINE-1]]:1: warning: paragraph command label 'early' is outside the paragraph, ignore
; CHECK: [[#@LINE-2]]:10: error: command 'abs_l' is outside the paragraph

; A paragraph without commands stays open after "complete".
empty:
        complete
; CHECK: [[#@LINE-1]]:9: warning: empty paragraph
        abs_l @1
        complete
; Several labels name one paragraph until its first command; a later label
; only defines its symbol.
again:
again2:
        abs_l @1
inside: abs_l @1
; CHECK: [[#@LINE-1]]:1: warning: ignore label 'inside' because it is placed inside the paragraph
        complete extra
; CHECK: [[#@LINE-1]]:18: error: extra tokens at end of line from token 'extra'
; "complete" closed the paragraph in spite of the junk after it.
        abs_l @1
; CHECK: [[#@LINE-1]]:9: error: command 'abs_l' is outside the paragraph

; A mark names the next command and is known only after it, only in its own
; paragraph; marks in front of "complete" are dropped.
first:
a := b := abs_l @a
; CHECK: [[#@LINE-1]]:18: error: undefined paragraph command number label 'a'
        add_l @a, @b
        add_l @later, @1
; CHECK: [[#@LINE-1]]:16: error: undefined paragraph command number label 'later'
later :=
dropped :=
        complete
second: abs_l @dropped
; CHECK: [[#@LINE-1]]:16: error: undefined paragraph command number label 'dropped'
        abs_l @a
; CHECK: [[#@LINE-1]]:16: error: undefined paragraph command number label 'a'
        complete

; Outside a text section a command needs an open paragraph; a label there
; opens none.
        .data
plain:  add_l @1, @2
; CHECK: [[#@LINE-1]]:9: error: command 'add_l' must be placed in execute section
        .text

; A paragraph left open with commands is reported at the end of the file.
last:   abs_l @1
; CHECK: [[#@LINE+1]]:1: error: missing 'complete' command at the end of paragraph
