; Option errors are reported as met, then the usage follows and the run
; fails with status 1.
; RUN: rm -rf %t && mkdir -p %t && cp %qxas_bin %t/myas && cp %s %t/in.s
; RUN: cd %t && not ./myas -o a.o -o b.o in.s > %t/reuse.out 2>&1
; RUN: FileCheck %s --check-prefix=REUSE < %t/reuse.out
; REUSE: ./myas: reuse '-o' option
; REUSE-NEXT: Usage: ./myas [options] <file>

; RUN: cd %t && not ./myas in.s -o 2>&1 | FileCheck %s --check-prefix=MISS-O
; RUN: cd %t && not ./myas in.s --output 2>&1 | FileCheck %s --check-prefix=MISS-O
; MISS-O: ./myas: option '-o' requires an argument
; MISS-O: Usage:
; RUN: cd %t && not ./myas in.s -I 2>&1 | FileCheck %s --check-prefix=MISS-I
; MISS-I: ./myas: option '-I' requires an argument

; RUN: cd %t && not ./myas -q in.s 2>&1 | FileCheck %s --check-prefix=BAD-SHORT
; BAD-SHORT: ./myas: unrecognized option '-q'
; RUN: cd %t && not ./myas --bogus in.s 2>&1 | FileCheck %s --check-prefix=BAD-LONG
; BAD-LONG: ./myas: unrecognized option '--bogus'
; RUN: cd %t && not ./myas --bogus=1 -z in.s 2>&1 | FileCheck %s --check-prefix=BAD-TWO
; BAD-TWO: ./myas: unrecognized option '--bogus=1'
; BAD-TWO-NEXT: ./myas: unrecognized option '-z'
; BAD-TWO-NEXT: Usage: ./myas [options] <file>
; A long flag given a value is named by the whole argument as well.
; RUN: cd %t && not ./myas --tcom=1 --help=yes --verbose= in.s 2>&1 | FileCheck %s --check-prefix=BAD-FLAG --match-full-lines
; BAD-FLAG: ./myas: unrecognized option '--tcom=1'
; BAD-FLAG-NEXT: ./myas: unrecognized option '--help=yes'
; BAD-FLAG-NEXT: ./myas: unrecognized option '--verbose='
; BAD-FLAG-NEXT: Usage: ./myas [options] <file>

; RUN: cd %t && not ./myas -v 2>&1 | FileCheck %s --check-prefix=NOFILE
; NOFILE: ./myas: no file specified
; NOFILE-NEXT: Usage: ./myas [options] <file>
; RUN: cd %t && not ./myas in.s b.s c.s 2>&1 | FileCheck %s --check-prefix=MANY --strict-whitespace
; MANY: ./myas: to many files specified:
; MANY-NEXT: {{^}}	in.s
; MANY-NEXT: {{^}}	b.s
; MANY-NEXT: {{^}}	c.s
; MANY-NEXT: Usage:

; A rejected -I is reported and dropped but does not fail the run.
; RUN: cd %t && touch plain && ./myas -I nodir -I plain -I . in.s 2>&1 | FileCheck %s --check-prefix=INC
; INC: ./myas: invalid value 'nodir' for '--include-path' option: no such directory; ignore
; INC-NEXT: ./myas: invalid value 'plain' for '--include-path' option: is not a directory; ignore
; INC-NOT: invalid value
