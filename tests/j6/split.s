; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; A paragraph may stay open while another section receives data, but its
; commands must not be split inside its own section.
open:   abs_l @1
        .data
        .byte 1
        .text
        abs_l @1
        .byte 2
        abs_l @1
; CHECK: [[#@LINE-1]]:9: error: command 'abs_l' continues a paragraph that is split by data, alignment or a section change
        complete
