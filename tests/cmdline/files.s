; The input must be a regular file; the output name is derived into the
; current directory; an old output file does not survive a failed run.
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

; Derived names: the object goes to the current directory, whatever the
; source directory, replacing an old file of that name.
; RUN: cd %t && echo old > prog.o && ./myas dir/prog.s && od -An -c -N4 prog.o | FileCheck %s --check-prefix=ELF
; RUN: cd %t && cp %s a.dir/prog && echo old > prog.o && ./myas a.dir/prog && od -An -c -N4 prog.o | FileCheck %s --check-prefix=ELF
; RUN: cd %t && cp %s a.b.s && ./myas a.b.s && od -An -c -N4 a.b.o | FileCheck %s --check-prefix=ELF
; RUN: cd %t && cp %s dir/.s && ./myas dir/.s && od -An -c -N4 .o | FileCheck %s --check-prefix=ELF
; ELF: 177   E   L   F

; A failed run leaves no old object behind, derived or given with -o.
; RUN: cd %t && echo "junk" > bad.s && echo old > bad.o && not ./myas bad.s 2>/dev/null && not test -e bad.o
; RUN: cd %t && echo old > dir/explicit.o && not ./myas -o dir/explicit.o bad.s 2>/dev/null && not test -e dir/explicit.o
