; --threads=N sets the threads of a run in all; the object and the messages
; do not depend on it, nor on the threaded paths forced on for the smallest
; input (--tune=forced, for tests). A bad count is a command-line error:
; reported, then the usage, status 1.
; RUN: rm -rf %t && mkdir -p %t && cp %qxas_bin %t/myas && cp %s %t/in.s
; RUN: cd %t && ./myas in.s -o default.o 2> default.err
; RUN: cd %t && ./myas --threads=1 in.s -o one.o 2> one.err
; RUN: cd %t && ./myas --threads=65536 in.s -o seven.o 2> seven.err
; RUN: cd %t && ./myas --threads 3 --tune=forced in.s -o forced.o 2> forced.err
; RUN: cd %t && ./myas --tune=forced,no-pack --threads=1 in.s -o forced1.o 2> forced1.err
; RUN: cd %t && cmp default.o one.o && cmp default.o seven.o && cmp default.o forced.o && cmp default.o forced1.o
; RUN: cd %t && cmp default.err one.err && cmp default.err seven.err && cmp default.err forced.err && cmp default.err forced1.err
; RUN: FileCheck %s --check-prefix=MSG < %t/default.err
; MSG: in.s:[[#@LINE+13]]:16: warning: alignment too large: 31 assumed
; RUN: llvm-readelf-14 -r %t/default.o | FileCheck %s --check-prefix=REL
; REL: ext
; REL: .data

        .text
p:      load_l  [b]
        add_l   @1, [ext]
        complete
        .data
a:      .long b - a, ext + 4, 300, 0x1ffffffff
b:      .quad (a - b) * 3, p
        .section .other
        .align 3000000000000

; RUN: cd %t && sh -c 'for v in 0 -1 x 2x "" 99999; do ./myas --threads=$v in.s 2>&1; echo "status $?"; done' | FileCheck %s --check-prefix=BAD
; BAD: ./myas: invalid value '0' for '--threads' option: a number from 1 to 65536 is expected
; BAD-NEXT: Usage: ./myas [options] <file>
; BAD: status 1
; BAD: ./myas: invalid value '-1' for '--threads' option: a number from 1 to 65536 is expected
; BAD: ./myas: invalid value 'x' for '--threads' option: a number from 1 to 65536 is expected
; BAD: ./myas: invalid value '2x' for '--threads' option: a number from 1 to 65536 is expected
; BAD: ./myas: invalid value '' for '--threads' option: a number from 1 to 65536 is expected
; BAD: ./myas: invalid value '99999' for '--threads' option: a number from 1 to 65536 is expected
; BAD: status 1
; RUN: cd %t && not ./myas in.s --threads 2>&1 | FileCheck %s --check-prefix=MISS
; MISS: ./myas: option '--threads' requires an argument
; MISS-NEXT: Usage: ./myas [options] <file>
; RUN: cd %t && not ./myas --tune=fast in.s 2>&1 | FileCheck %s --check-prefix=TUNE
; TUNE: ./myas: invalid value 'fast' for '--tune' option
; TUNE-NEXT: Usage: ./myas [options] <file>
; --tune=help lists what each word switches off, for the benchmark.
; RUN: cd %t && ./myas --tune=help | FileCheck %s --check-prefix=HELP
; HELP: off: --tune=no-calc-threads: operands calculated on several threads
; HELP: off: --tune=no-pack: packed data operands
