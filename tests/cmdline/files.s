; The input must be a regular file; the output name is derived into the
; current directory; an old output file is deleted before assembly starts.
; RUN: rm -rf %t && mkdir -p %t/dir %t/a.dir && cp %qxas %t/myas
; RUN: cd %t && not ./myas missing.s 2>&1 | FileCheck %s --check-prefix=MISSING --match-full-lines
; MISSING: Error: can't open 'missing.s' for reading: no such file
; RUN: cd %t && not ./myas dir 2>&1 | FileCheck %s --check-prefix=NOTREG --match-full-lines
; NOTREG: Error: can't open 'dir' for reading: no regular file

; -V with a file prints the version and goes on with the file.
; RUN: cd %t && cp %s dir/prog.s && ./myas -V dir/prog.s | FileCheck %s --check-prefix=VERSION
; VERSION: QX J6 assembler version 1.0.0

; An output directory that does not exist, and an output that is no file.
; RUN: cd %t && not ./myas -o out/x.o dir/prog.s 2>&1 | FileCheck %s --check-prefix=NODIR --match-full-lines
; NODIR: Error: can't create 'out/x.o': no 'out/' directory
; RUN: cd %t && not ./myas -o dir dir/prog.s 2>&1 | FileCheck %s --check-prefix=OUTDIR --match-full-lines
; OUTDIR: Error: 'dir' is not a regular file

; Derived names: the old files are deleted, whatever the source directory.
; RUN: cd %t && echo old > prog.o && cp %s a.dir/prog && echo old > a.b.o && cp %s a.b.s
; RUN: cd %t && echo old > .o && cp %s dir/.s
; RUN: cd %t && ./myas dir/prog.s && not test -e prog.o
; RUN: cd %t && echo old > prog.o && ./myas a.dir/prog && not test -e prog.o
; RUN: cd %t && ./myas a.b.s && not test -e a.b.o
; RUN: cd %t && ./myas dir/.s && not test -e .o
; An explicit output file is deleted too.
; RUN: cd %t && echo old > dir/explicit.o && ./myas -o dir/explicit.o a.b.s && not test -e dir/explicit.o
