; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; The switchboard reaches the results of the last 63 commands of a
; paragraph, and only of commands that yield one.
near:   abs_l @3
; A distance beyond the paragraph's start names nothing to check.
        wr_l @1, @2
        add_l @1, @2
; CHECK: [[#@LINE-1]]:9: error: switchboard reference to command without result
        abs_l [@2]
; CHECK: [[#@LINE-1]]:9: error: switchboard reference to command without result
        complete

; By mark the result is not checked.
marked: w := wr_l @1, @2
        add_l @w, [@w]
        complete

; Distances and marks: 63 is the farthest.
far:
m := abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
        abs_l @1
; This is command 63.
        add_l @m, @63
        abs_l @m
; CHECK: [[#@LINE-1]]:9: error: switchboard reference is out of range
        abs_l @64
; CHECK: [[#@LINE-1]]:9: error: switchboard reference is out of range
        add_l @64, [@64]
; CHECK: [[#@LINE-1]]:9: error: switchboard reference is out of range
; CHECK: [[#@LINE-2]]:9: error: switchboard reference is out of range
; A distance beyond 32 bits stays out of range.
        abs_l @4294967297
; CHECK: [[#@LINE-1]]:9: error: switchboard reference is out of range
        complete
