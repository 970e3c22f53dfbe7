; RUN: rm -rf %t.dir && mkdir -p %t.dir
; RUN: echo '        .file 7 "%t.dir/here.h"' > %t.dir/ft.s
; RUN: cat %s >> %t.dir/ft.s
; RUN: %qxas %t.dir/ft.s -o %t.o 2>&1 | FileCheck %s --check-prefix=QUIET --allow-empty
; RUN: llvm-dwarfdump-14 --debug-line %t.o 2> %t.err | FileCheck %s
; RUN: llvm-dwarfdump-14 --debug-info %t.o 2>> %t.err | FileCheck %s --check-prefix=UNIT -DDIR=%t.dir
; RUN: llvm-dwarfdump-14 --verify %t.o 2>> %t.err | FileCheck %s --check-prefix=VERIFY
; RUN: not grep -v -E -f %S/inputs/reader_noise.txt %t.err
; The directory table: a directory is declared once, in the order files
; first name it; a file without a directory part, or in the directory of
; the source itself, is under directory 0. A name without a file part is
; declared as "<qx-ld: UNKNOWN>" and can still be used by rows. Files are
; declared by number, whatever the order of the .file directives.
; QUIET-NOT: {{.}}
        .file 1 "ft.c"
        .file 3 "lib/a.h"
        .file 2 "dir/"
        .file 4 "/usr/include/b.h"
        .file 5 "lib/c.h"
        .file 6 ""
        .loc 2 10
        .long 0
        .loc 7 20
        .long 0
        .loc 6 30
        .long 0

; CHECK:      include_directories[ 1] = "dir/"
; CHECK-NEXT: include_directories[ 2] = "lib/"
; CHECK-NEXT: include_directories[ 3] = "/usr/include/"
; CHECK-NEXT: file_names[ 1]:
; CHECK-NEXT:   name: "ft.c"
; CHECK-NEXT:   dir_index: 0
; CHECK:      file_names[ 2]:
; CHECK-NEXT:   name: "<qx-ld: UNKNOWN>"
; CHECK-NEXT:   dir_index: 1
; CHECK:      file_names[ 3]:
; CHECK-NEXT:   name: "a.h"
; CHECK-NEXT:   dir_index: 2
; CHECK:      file_names[ 4]:
; CHECK-NEXT:   name: "b.h"
; CHECK-NEXT:   dir_index: 3
; CHECK:      file_names[ 5]:
; CHECK-NEXT:   name: "c.h"
; CHECK-NEXT:   dir_index: 2
; CHECK:      file_names[ 6]:
; CHECK-NEXT:   name: "<qx-ld: UNKNOWN>"
; CHECK-NEXT:   dir_index: 0
; CHECK:      file_names[ 7]:
; CHECK-NEXT:   name: "here.h"
; CHECK-NEXT:   dir_index: 0
; CHECK:      Address Line Column File ISA Discriminator Flags
; CHECK-NEXT: ---
; CHECK-NEXT: 0x0000000000000000 10 0 2 0 0 {{$}}
; CHECK-NEXT: 0x0000000000000004 20 0 7 0 0 {{$}}
; CHECK-NEXT: 0x0000000000000008 30 0 6 0 0 {{$}}
; CHECK-NEXT: 0x000000000000000c 30 0 6 0 0 end_sequence{{$}}

; UNIT: DW_AT_name ("ft.s")
; UNIT: DW_AT_comp_dir ("[[DIR]]/")

; VERIFY: No errors.
