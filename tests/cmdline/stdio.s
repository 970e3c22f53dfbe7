; '-' as the source reads the standard input: messages name it <stdin>, and
; without -o the object is a.out. '-o -' writes the object to the standard
; output and nothing else: the object is the same, byte for byte, as the one
; written to a file.
; RUN: rm -rf %t && mkdir -p %t && cd %t
; RUN: %qxas %s -o file.o
; RUN: %qxas - < %s && cmp a.out file.o
; RUN: %qxas -o - %s > piped.o && cmp piped.o file.o
; RUN: cat %s | %qxas -o - - | cmp - file.o
; With -o - the version line and .print go to the standard error stream.
; RUN: %qxas -V -o - %s 2> err.txt | cmp - file.o
; RUN: FileCheck %s --input-file=err.txt --check-prefix=ASIDE
; ASIDE: QX J6 assembler version 1.0.0
; ASIDE-NEXT: printed aside
        .text
f:      load_l  [x]
        wr_l    @1, [x]
        complete
        .data
x:      .long   7
        .print "printed aside"

; RUN: printf '.byte 1\njunk\n' | not %qxas - 2>&1 | FileCheck %s --check-prefix=NAME
; NAME: <stdin>:2:1: error: junk at end of line, first unrecognized token is 'junk'
; A failed run writes nothing to the standard output.
; RUN: printf 'junk\n' | not %qxas -o - - 2>/dev/null > failed.o && not test -s failed.o

; The standard output can't carry a listing or the verbose log as well.
; RUN: not %qxas -o - -v %s 2>&1 > out.txt | FileCheck %s --check-prefix=VERBOSE
; VERBOSE: qx-as-j6: '-v' can't be used with '-o -': the standard output carries the object
; RUN: not %qxas -o - -a %s 2>&1 > out.txt | FileCheck %s --check-prefix=LISTING
; LISTING: qx-as-j6: '-a' without a file can't be used with '-o -': the standard output carries the object
; RUN: %qxas -o - -a=listing.txt %s | cmp - file.o
; RUN: FileCheck %s --input-file=listing.txt --check-prefix=LISTED
; LISTED: qx-as-j6 listing of {{.*}}stdio.s
