; --debug-prefix-map OLD=NEW writes a compilation directory or a .file name
; that starts with OLD with NEW in its place; the last pair that matches
; applies. Two checkouts of one tree then give the same object.
; RUN: rm -rf %t && mkdir -p %t/one/src %t/two/src
; RUN: cp %s %t/one/src/map.s && cp %s %t/two/src/map.s
; A compiler names a header by its absolute path, which differs between the
; checkouts.
; RUN: echo '.file 3 "%t/one/src/sub/y.h"' > %t/one/src/abs.inc
; RUN: echo '.file 3 "%t/two/src/sub/y.h"' > %t/two/src/abs.inc
; RUN: cd %t/one && %qxas src/map.s -o map.o --debug-prefix-map %t/one=/build --debug-prefix-map /opt=/wrong --debug-prefix-map /opt/lib=/lib
; RUN: cd %t/two && %qxas src/map.s -o map.o --debug-prefix-map %t/two=/build --debug-prefix-map /opt=/wrong --debug-prefix-map /opt/lib=/lib
; RUN: cmp %t/one/map.o %t/two/map.o
; RUN: llvm-dwarfdump-14 --debug-info --debug-line %t/one/map.o 2>/dev/null | FileCheck %s
; CHECK: DW_AT_name ("map.s")
; CHECK: DW_AT_comp_dir ("/build/src/")
; CHECK: include_directories[ 1] = "/lib/"
; CHECK: include_directories[ 2] = "/build/src/sub/"
; CHECK: include_directories[ 3] = "rel/"
; Without the map the directory is where the object was made.
; RUN: cd %t/one && %qxas src/map.s -o plain.o
; RUN: llvm-dwarfdump-14 --debug-info %t/one/plain.o 2>/dev/null | FileCheck %s --check-prefix=PLAIN -DDIR=%t/one
; PLAIN: DW_AT_comp_dir ("[[DIR]]/src/")
        .file 1 "map.s"
        .file 2 "/opt/lib/x.h"
        .include "src/abs.inc"
        .file 4 "rel/z.h"
        .text
f:      .loc 1 20 1
        load_l  [1]
        complete
