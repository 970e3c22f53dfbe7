; An object too large for 32-bit offsets is refused before any section image
; is made: a run of a source with 6 GiB of section contents stays within an
; address space of 1 GB. (AddressSanitizer reserves far more address space
; than that for itself, so its builds skip this test.)
; UNSUPPORTED: asan
; RUN: echo old > %t.o
; RUN: not prlimit --as=1000000000 %qxas %S/inputs/object_limit.s -o %t.o 2>&1 | FileCheck %s --match-full-lines --implicit-check-not=error:
; CHECK: qx-as-j6: error: object file is too large: its sections and headers take 6442451356 bytes, at most 4294967295 are supported
; RUN: not test -e %t.o
