; RUN: not %qxas %s -o %t.o 2>&1 | FileCheck %s --implicit-check-not=error: --implicit-check-not=warning:
; RUN: not test -e %t.o
; The immediate lives inside the command word and takes no relocation: once
; every symbol is known it must be a plain number.
p:      load_l  [p]
        sllcn_l @1, ext
; CHECK: [[#@LINE-1]]:21: error: bad or irreducible absolute expression
        sllcn_l @1, p+4
; CHECK: [[#@LINE-1]]:21: error: bad or irreducible absolute expression
        sllcn_l @1, 0f1.5
; CHECK: [[#@LINE-1]]:21: warning: constant value for this command cannot be larger than 6 bit
; CHECK: [[#@LINE-2]]:21: error: bad or irreducible absolute expression
        complete
