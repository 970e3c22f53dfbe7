; The options beyond the first set: listed in the usage after its first part,
; which stays as it was; --version is -V; a bad value or a missing argument
; is a command-line error (the message, the usage, status 1).
; RUN: rm -rf %t && mkdir -p %t && cp %qxas_bin %t/myas && cp %s %t/in.s
; RUN: cd %t && ./myas -h | FileCheck %s --check-prefix=USAGE --match-full-lines --strict-whitespace
; USAGE:file - source file for compilation
; USAGE-EMPTY:
; USAGE-NEXT:more options:
; USAGE-NEXT:	-a[=FILE] - list each source line with its offset and bytes, on the standard output or into FILE
; USAGE-NEXT:	--MD=FILE - write the object's dependencies into FILE, as a make rule
; USAGE-NEXT:	--defsym NAME=VALUE - define symbol NAME as the integer VALUE
; USAGE-NEXT:	--fatal-warnings - fail the run on any warning
; USAGE-NEXT:	-W, --no-warn - don't print warnings
; USAGE-NEXT:	--diagnostics=plain|caret|color - print messages alone, or with their source line and a caret (and colours)
; USAGE-NEXT:	--debug-prefix-map OLD=NEW - write directory and file names that start with OLD with NEW instead in the line information
; USAGE-NEXT:	--threads=N - use N threads in all (1: none besides the main one; default: one per processor the process may run on)
; USAGE-NEXT:	--version - print assembler version number
; USAGE-EMPTY:
; USAGE-NEXT:file '-' reads the source from the standard input; '-o -' writes the object to the standard output
; USAGE-NOT:{{.}}
; RUN: cd %t && ./myas --version | FileCheck %s --check-prefix=VERSION --match-full-lines
; RUN: cd %t && ./myas --version in.s | FileCheck %s --check-prefix=VERSION --match-full-lines
; VERSION:QX J6 assembler version 1.0.0

; RUN: cd %t && not ./myas -ax in.s 2>&1 | FileCheck %s --check-prefix=BAD "-DWHY=invalid value '-ax' for '-a' option: expected -a or -a=FILE"
; RUN: cd %t && not ./myas -a= in.s 2>&1 | FileCheck %s --check-prefix=BAD "-DWHY=invalid value '-a=' for '-a' option: no file name"
; RUN: cd %t && not ./myas --MD= in.s 2>&1 | FileCheck %s --check-prefix=BAD "-DWHY=invalid value '' for '--MD' option: no file name"
; RUN: cd %t && not ./myas --diagnostics=loud in.s 2>&1 | FileCheck %s --check-prefix=BAD "-DWHY=invalid value 'loud' for '--diagnostics' option: expected plain, caret or color"
; RUN: cd %t && not ./myas --debug-prefix-map /x in.s 2>&1 | FileCheck %s --check-prefix=BAD "-DWHY=invalid value '/x' for '--debug-prefix-map' option: expected OLD=NEW"
; RUN: cd %t && not ./myas --debug-prefix-map =/x in.s 2>&1 | FileCheck %s --check-prefix=BAD "-DWHY=invalid value '=/x' for '--debug-prefix-map' option: expected OLD=NEW"
; RUN: cd %t && not ./myas in.s --MD 2>&1 | FileCheck %s --check-prefix=BAD "-DWHY=option '--MD' requires an argument"
; RUN: cd %t && not ./myas in.s --defsym 2>&1 | FileCheck %s --check-prefix=BAD "-DWHY=option '--defsym' requires an argument"
; RUN: cd %t && not ./myas --fatal-warnings=1 in.s 2>&1 | FileCheck %s --check-prefix=BAD "-DWHY=unrecognized option '--fatal-warnings=1'"
; RUN: cd %t && not ./myas --no-warn=1 in.s 2>&1 | FileCheck %s --check-prefix=BAD "-DWHY=unrecognized option '--no-warn=1'"
; RUN: cd %t && not ./myas --version=1 in.s 2>&1 | FileCheck %s --check-prefix=BAD "-DWHY=unrecognized option '--version=1'"
; BAD: ./myas: [[WHY]]
; BAD-NEXT: Usage: ./myas [options] <file>

; A listing or dependency file may not overwrite the source or the object,
; however it is spelt.
; RUN: cd %t && not ./myas -a=./in.s in.s 2>&1 | FileCheck %s --check-prefix=OVER -DWHAT="'./in.s': it is the source file 'in.s'"
; RUN: cd %t && not ./myas --MD in.o -o in.o in.s 2>&1 | FileCheck %s --check-prefix=OVER -DWHAT="'in.o': it is the object file 'in.o'"
; RUN: cd %t && touch obj.o && ln -sf obj.o link.o && not ./myas --MD link.o -o obj.o in.s 2>&1 | FileCheck %s --check-prefix=OVER -DWHAT="'link.o': it is the object file 'obj.o'"
; OVER: Error: can't write [[WHAT]]
