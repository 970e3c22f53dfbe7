; RUN: %qxas %s -o %t.o
; RUN: %qxobjdump --help | FileCheck %s --check-prefix=HELP --match-full-lines
; RUN: %qxobjdump --version | FileCheck %s --check-prefix=VERSION --match-full-lines
; RUN: not %qxobjdump 2>&1 | FileCheck %s --check-prefixes=NOFILE,USAGE --match-full-lines
; RUN: not %qxobjdump -x %t.o 2>&1 | FileCheck %s --check-prefixes=SHORT,USAGE --match-full-lines
; RUN: not %qxobjdump --bogus %t.o 2>&1 | FileCheck %s --check-prefixes=LONG,USAGE --match-full-lines
; RUN: not %qxobjdump --help=1 %t.o 2>&1 | FileCheck %s --check-prefixes=VALUE,USAGE --match-full-lines
; RUN: not %qxobjdump %t.o -j 2>&1 | FileCheck %s --check-prefixes=ARGUMENT,USAGE --match-full-lines
; RUN: %qxobjdump -l %t.o | FileCheck %s --check-prefix=DEFAULT
;
; The command line: the usage on --help (and after a mistake, on the error
; stream, with status 1), the version, and -h when no option says what
; to show (-l alone only adds to -d).
p:      abs_l @1
        complete
; HELP:      Usage: qx-objdump-j6 [options] file.o ...
; HELP-EMPTY:
; HELP-NEXT: options:
; HELP-NEXT: -d - disassemble every executable section
; HELP-NEXT: -r - show the relocation entries
; HELP-NEXT: -t - show the symbol table
; HELP-NEXT: -h - show the section headers (also when no other option is given)
; HELP-NEXT: -s - show the contents of the sections in hexadecimal
; HELP-NEXT: -l - with -d, show the source file and line of the code
; HELP-NEXT: -j SECTION - show only SECTION (may be given more than once)
; HELP-NEXT: --help - show this message and exit
; HELP-NEXT: --version - print the version and exit
; HELP-NOT: {{.}}
; VERSION: QX J6 object dumper version 1.0.0
; VERSION-NOT: {{.}}
; NOFILE: qx-objdump-j6: no input files
; SHORT: qx-objdump-j6: unrecognized option '-x'
; LONG: qx-objdump-j6: unrecognized option '--bogus'
; VALUE: qx-objdump-j6: unrecognized option '--help=1'
; ARGUMENT: qx-objdump-j6: option '-j' requires an argument
; USAGE-NEXT: Usage: qx-objdump-j6 [options] file.o ...
; DEFAULT: Sections:
; DEFAULT-NOT: Disassembly
;
; Output that can't be written fails the run.
; RUN: not %qxobjdump -d %t.o > /dev/full 2> %t.full
; RUN: FileCheck %s --check-prefix=FULL --input-file=%t.full --match-full-lines
; FULL: qx-objdump-j6: standard output: can't write into specified file
