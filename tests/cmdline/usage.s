; The usage text, the version line and their exit statuses. The program is
; run by a name of the test's choosing so that argv[0] is known exactly.
; RUN: rm -rf %t && mkdir -p %t && cp %qxas_bin %t/myas
; RUN: cd %t && not ./myas > %t/none.out 2> %t/none.err
; RUN: FileCheck %s --check-prefix=USAGE --match-full-lines --strict-whitespace < %t/none.out
; RUN: not test -s %t/none.err
; RUN: cd %t && ./myas -h | FileCheck %s --check-prefix=USAGE --match-full-lines --strict-whitespace
; RUN: cd %t && ./myas --help nofile.s extra.s | FileCheck %s --check-prefix=USAGE
; RUN: cd %t && ./myas -V | FileCheck %s --check-prefix=VERSION --match-full-lines
; RUN: cd %t && ./myas -h -V | FileCheck %s --check-prefixes=VERSION,USAGE
; RUN: cd %t && ./myas -V -h | FileCheck %s --check-prefixes=VERSION,USAGE
; -h wins over a bad option given beside it.
; RUN: cd %t && ./myas -h -x 2>&1 | FileCheck %s --check-prefixes=BADX,USAGE

; VERSION:QX J6 assembler version 1.0.0
; BADX:./myas: unrecognized option '-x'
; USAGE:Usage: ./myas [options] <file>
; USAGE-EMPTY:
; USAGE-NEXT:options:
; USAGE-NEXT:	-I, --include-path=DIR - add DIR to search list for .include directives
; USAGE-NEXT:	-o, --output=objfile - place output in file objfile
; USAGE-NEXT:	-v, --verbose - show verbose assembly log
; USAGE-NEXT:	-t, --tcom - also generate files with raw code and data
; USAGE-NEXT:	-V - print assembler version number
; USAGE-NEXT:	-h, --help - show this message and exit
; USAGE-EMPTY:
; USAGE-NEXT:file - source file for compilation
