; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; The immediate of a shift by constant has 6 bits: a larger value is warned
; about when the line is read, and taken as unsigned.
        .set big, 60+4
p:      sllcn_l @1, 63
        slrcn_b @1, 64
; CHECK: [[#@LINE-1]]:21: warning: constant value for this command cannot be larger than 6 bit
        sarcn_s @1, -1
; CHECK: [[#@LINE-1]]:21: warning: constant value for this command cannot be larger than 6 bit
        rolcn_q @1, big
; CHECK: [[#@LINE-1]]:21: warning: constant value for this command cannot be larger than 6 bit
        rorcn_l @1, 2*31+1
; A symbol not yet defined counts as its offset while the line is read;
; its value is set later.
        sllcn_l @1, later
        sllcn_l @1, later+64
; CHECK: [[#@LINE-1]]:21: warning: constant value for this command cannot be larger than 6 bit
        complete
        .set later, 3

