; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; RUN: not test -e %t.o
; A paragraph left open across a section change puts its commands into that
; section; only text sections encode commands, so they are refused wherever
; else they land, whatever the section's flags.
        .text
p:      add_l   @1, @2
        .section .wx, "awx"
        add_l   @1, @2
; CHECK: [[#@LINE-1]]:9: error: command 'add_l' must be placed in execute section
        .bss
        abs_l   @1
; CHECK: [[#@LINE-1]]:9: error: command 'abs_l' must be placed in execute section
        .section .notes, "", @note
        abs_l   @1
; CHECK: [[#@LINE-1]]:9: error: command 'abs_l' must be placed in execute section
        .text
        complete
; CHECK: [[#@LINE-1]]:9: error: command 'complete' continues a paragraph that is split by data, alignment or a section change
