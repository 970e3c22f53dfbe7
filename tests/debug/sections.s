; Which debug sections a source may supply along with its .file/.loc
; records, one case per row of the decision. Each run assembles this file
; with CASE set to the case's number. Section-level messages carry no
; position: they print under the tool's name. The objects of the cases that
; succeed are read back at the end.
; RUN: echo '.set CASE, 1' > %t1.s && cat %s >> %t1.s
; RUN: %qxas -v %t1.s -o %t1.o 2>&1 | FileCheck %s --check-prefix=NONE --implicit-check-not=error: --implicit-check-not=warning: --implicit-check-not=.debug_
; RUN: echo '.set CASE, 2' > %t2.s && cat %s >> %t2.s
; RUN: %qxas -v %t2.s -o %t2.o 2>&1 | FileCheck %s --check-prefix=PAIR --implicit-check-not=error: --implicit-check-not=warning: --implicit-check-not=.debug_
; RUN: echo '.set CASE, 3' > %t3.s && cat %s >> %t3.s
; RUN: %qxas -v %t3.s -o %t3.o 2>&1 | FileCheck %s --check-prefix=PAIRLINE --implicit-check-not=error: --implicit-check-not=warning: --implicit-check-not=.debug_
; RUN: echo '.set CASE, 4' > %t4.s && cat %s >> %t4.s
; RUN: not %qxas -v %t4.s -o %t.o 2>&1 | FileCheck %s --check-prefix=PAIRFULL --implicit-check-not=error: --implicit-check-not=warning: --implicit-check-not=.debug_
; RUN: echo '.set CASE, 5' > %t5.s && cat %s >> %t5.s
; RUN: not %qxas -v %t5.s -o %t.o 2>&1 | FileCheck %s --check-prefix=INFO --implicit-check-not=error: --implicit-check-not=warning: --implicit-check-not=.debug_
; RUN: echo '.set CASE, 6' > %t6.s && cat %s >> %t6.s
; RUN: not %qxas -v %t6.s -o %t.o 2>&1 | FileCheck %s --check-prefix=INFOEMPTY --implicit-check-not=error: --implicit-check-not=warning: --implicit-check-not=.debug_
; RUN: echo '.set CASE, 7' > %t7.s && cat %s >> %t7.s
; RUN: not %qxas -v %t7.s -o %t.o 2>&1 | FileCheck %s --check-prefix=ABBREV --implicit-check-not=error: --implicit-check-not=warning: --implicit-check-not=.debug_
; RUN: echo '.set CASE, 8' > %t8.s && cat %s >> %t8.s
; RUN: not %qxas -v %t8.s -o %t.o 2>&1 | FileCheck %s --check-prefix=ABBREVEMPTY --implicit-check-not=error: --implicit-check-not=warning: --implicit-check-not=.debug_
; RUN: echo '.set CASE, 9' > %t9.s && cat %s >> %t9.s
; RUN: %qxas -v %t9.s -o %t9.o 2>&1 | FileCheck %s --check-prefix=LINE --implicit-check-not=error: --implicit-check-not=warning: --implicit-check-not=.debug_
; RUN: echo '.set CASE, 10' > %t10.s && cat %s >> %t10.s
; RUN: not %qxas -v %t10.s -o %t.o 2>&1 | FileCheck %s --check-prefix=LINEFULL --implicit-check-not=error: --implicit-check-not=warning: --implicit-check-not=.debug_
; RUN: echo '.set CASE, 11' > %t11.s && cat %s >> %t11.s
; RUN: %qxas -v %t11.s -o %t11.o 2>&1 | FileCheck %s --check-prefix=NOREC --implicit-check-not=error: --implicit-check-not=warning: --implicit-check-not=.debug_
; RUN: echo '.set CASE, 12' > %t12.s && cat %s >> %t12.s
; RUN: %qxas -v %t12.s -o %t12.o 2>&1 | FileCheck %s --check-prefix=PLAIN --implicit-check-not=error: --implicit-check-not=warning: --implicit-check-not=.debug_
; RUN: echo '.set CASE, 14' > %t14.s && cat %s >> %t14.s
; RUN: %qxas -v %t14.s -o %t14.o 2>&1 | FileCheck %s --check-prefix=PLAIN --implicit-check-not=error: --implicit-check-not=warning: --implicit-check-not=.debug_
; RUN: echo '.set CASE, 13' > %t13.s && cat %s >> %t13.s
; RUN: not %qxas -v %t13.s -o %t.o 2>&1 | FileCheck %s --check-prefix=LABEL --implicit-check-not=error: --implicit-check-not=warning:
; RUN: readelf -S -x .debug_info -x .debug_abbrev -x .debug_line -W %t2.o 2> %t.err | FileCheck %s --check-prefix=PAIROBJ
; RUN: llvm-dwarfdump-14 --debug-line %t2.o 2> %t.unit2.err | FileCheck %s --check-prefix=ROWS
; RUN: grep -v -E -f %S/inputs/reader_noise.txt %t.unit2.err | FileCheck %s --check-prefix=BADUNIT
; RUN: readelf -S -x .debug_info -x .debug_abbrev -x .debug_line -W %t3.o 2>> %t.err | FileCheck %s --check-prefix=PAIROBJ
; RUN: llvm-dwarfdump-14 --debug-line %t3.o 2> %t.unit3.err | FileCheck %s --check-prefix=ROWS
; RUN: grep -v -E -f %S/inputs/reader_noise.txt %t.unit3.err | FileCheck %s --check-prefix=BADUNIT
; RUN: readelf -S -W %t9.o 2>> %t.err | FileCheck %s --check-prefix=LINEOBJ
; RUN: llvm-dwarfdump-14 --debug-line %t9.o 2>> %t.err | FileCheck %s --check-prefix=ROWS
; RUN: llvm-dwarfdump-14 --verify %t9.o 2>> %t.err | FileCheck %s --check-prefix=VERIFY
; RUN: readelf -S -x .debug_info -x .debug_abbrev -x .debug_line -W %t11.o 2>> %t.err | FileCheck %s --check-prefix=NORECOBJ --implicit-check-not=.rel
; RUN: readelf -S -W %t12.o 2>> %t.err | FileCheck %s --check-prefix=PLAINOBJ --implicit-check-not=.debug
; RUN: readelf -S -W %t14.o 2>> %t.err | FileCheck %s --check-prefix=PLAINOBJ --implicit-check-not=.debug
; RUN: not grep -v -E -f %S/inputs/reader_noise.txt %t.err

; Cases 1 to 10 and 13 carry line records, 11 and 12 none.
        .if CASE <= 10 || CASE == 13
        .file 1 "a.c"
        .loc 1 1
        .long 0x11
        .endif
        .if CASE == 2 || CASE == 3 || CASE == 4 || CASE == 5 || CASE == 11
        .section .debug_info
        .byte 0x22
        .endif
        .if CASE == 6
        .section .debug_info
        .endif
        .if CASE == 2 || CASE == 3 || CASE == 4 || CASE == 7 || CASE == 11
        .section .debug_abbrev
        .byte 0x33
        .endif
        .if CASE == 8
        .section .debug_abbrev
        .endif
        .if CASE == 3 || CASE == 9
        .section .debug_line
        .endif
        .if CASE == 4 || CASE == 10 || CASE == 11
        .section .debug_line
        .byte 0x44
        .endif
        .if CASE == 13
.debug_abbrev:
        .endif
        .if CASE == 14
        .file "a.c"
        .endif

; 1: none supplied: all three are made, in this order, empty.
; NONE:      .bss (flags: "aw", type: @nobits, entsize: 0)
; NONE-EMPTY:
; NONE-NEXT: .debug_info (flags: "", type: @progbits, entsize: 0)
; NONE-EMPTY:
; NONE-NEXT: .debug_abbrev (flags: "", type: @progbits, entsize: 0)
; NONE-EMPTY:
; NONE-NEXT: .debug_line (flags: "", type: @progbits, entsize: 0)
; NONE-EMPTY:

; 2: the compiler's own compile unit without a .debug_line: one is made, with
; a warning, and the run succeeds.
; PAIR:      .debug_info (flags: "", type: @progbits, entsize: 0)
; PAIR-NEXT: 00000000: 0x22
; PAIR-EMPTY:
; PAIR-NEXT: .debug_abbrev (flags: "", type: @progbits, entsize: 0)
; PAIR-NEXT: 00000000: 0x33
; PAIR-EMPTY:
; PAIR-NEXT: .debug_line (flags: "", type: @progbits, entsize: 0)
; PAIR-EMPTY:
; PAIR-NEXT: {{^}}qx-as-j6: warning: empty .debug_line section not found in source code; debug information may be incorrect{{$}}

; 3: all three supplied, .debug_line empty: nothing to say, nothing made.
; PAIRLINE:      .debug_info (flags: "", type: @progbits, entsize: 0)
; PAIRLINE-NEXT: 00000000: 0x22
; PAIRLINE-EMPTY:
; PAIRLINE-NEXT: .debug_abbrev (flags: "", type: @progbits, entsize: 0)
; PAIRLINE-NEXT: 00000000: 0x33
; PAIRLINE-EMPTY:
; PAIRLINE-NEXT: .debug_line (flags: "", type: @progbits, entsize: 0)
; PAIRLINE-EMPTY:

; 4 and 10: a .debug_line with data would collide with the one made from
; the records, with or without the compile unit.
; PAIRFULL: {{^}}qx-as-j6: error: duplicate .debug_line sections{{$}}
; LINEFULL: {{^}}qx-as-j6: error: duplicate .debug_line sections{{$}}

; 5 to 8: half a compile unit. An empty half is reported first.
; INFO: {{^}}qx-as-j6: error: .debug_abbrev section not found in source code{{$}}
; INFOEMPTY:      {{^}}qx-as-j6: error: .debug_info section is empty{{$}}
; INFOEMPTY-NEXT: {{^}}qx-as-j6: error: .debug_abbrev section not found in source code{{$}}
; ABBREV: {{^}}qx-as-j6: error: .debug_info section not found in source code{{$}}
; ABBREVEMPTY:      {{^}}qx-as-j6: error: .debug_abbrev section is empty{{$}}
; ABBREVEMPTY-NEXT: {{^}}qx-as-j6: error: .debug_info section not found in source code{{$}}

; 9: only an empty .debug_line: the other two are made after it, as the
; object writer needs all three.
; LINE:      .debug_line (flags: "", type: @progbits, entsize: 0)
; LINE-EMPTY:
; LINE-NEXT: .debug_info (flags: "", type: @progbits, entsize: 0)
; LINE-EMPTY:
; LINE-NEXT: .debug_abbrev (flags: "", type: @progbits, entsize: 0)
; LINE-EMPTY:

; 11: without line records the supplied sections are left as written, even a
; .debug_line with data, and nothing is made.
; NOREC:      .debug_info (flags: "", type: @progbits, entsize: 0)
; NOREC-NEXT: 00000000: 0x22
; NOREC-EMPTY:
; NOREC-NEXT: .debug_abbrev (flags: "", type: @progbits, entsize: 0)
; NOREC-NEXT: 00000000: 0x33
; NOREC-EMPTY:
; NOREC-NEXT: .debug_line (flags: "", type: @progbits, entsize: 0)
; NOREC-NEXT: 00000000: 0x44
; NOREC-EMPTY:

; 12 and 14: no records, no debug sections: none is made. A .file without a
; number records nothing.
; PLAIN:      .bss (flags: "aw", type: @nobits, entsize: 0)
; PLAIN-EMPTY:

; 13: a label already holds the name of a section to be made.
; LABEL: {{^}}qx-as-j6: error: failed to add section symbol: symbol '.debug_abbrev' is already defined at line [[#]] in {{.*}}sections.s.tmp13.s{{$}}

; The objects. With the compiler's compile unit (2, 3), its bytes are kept
; as written and only the line program is ours: no relocations of ours go
; into .debug_info, and .debug_line gets the start address relocation.
; PAIROBJ:      [ 4] .debug_info PROGBITS 00000000 {{[0-9a-f]+}} 000001 00 0 0 0
; PAIROBJ-NEXT: [ 5] .debug_abbrev PROGBITS 00000000 {{[0-9a-f]+}} 000001 00 0 0 0
; PAIROBJ-NEXT: [ 6] .debug_line PROGBITS 00000000 {{[0-9a-f]+}} {{0*[1-9a-f][0-9a-f]*}} 00 0 0 0
; PAIROBJ-NEXT: [ 7] .rel.debug_line REL 00000000 {{[0-9a-f]+}} 000008 08 9 6 0
; PAIROBJ-NEXT: [ 8] .strtab
; PAIROBJ:      Hex dump of section '.debug_info':
; PAIROBJ-NEXT:   0x00000000 22 {{.*$}}
; PAIROBJ:      Hex dump of section '.debug_abbrev':
; PAIROBJ-NEXT:   0x00000000 33 {{.*$}}
; The reader finds the one byte of .debug_info no unit, and says only that.
; BADUNIT-NOT:  {{.}}
; BADUNIT:      {{^}}warning: DWARF unit at 0x00000000 cannot be parsed:
; BADUNIT-NEXT: {{^}}warning: unexpected end of data at offset 0x1 while reading [0x0, 0x4)
; BADUNIT-NOT:  {{.}}

; 9: the supplied .debug_line keeps its place; the made sections follow.
; LINEOBJ:      [ 3] .bss
; LINEOBJ-NEXT: [ 4] .debug_line PROGBITS 00000000 {{[0-9a-f]+}} {{0*[1-9a-f][0-9a-f]*}} 00 0 0 0
; LINEOBJ-NEXT: [ 5] .rel.debug_line REL 00000000 {{[0-9a-f]+}} 000008 08 10 4 0
; LINEOBJ-NEXT: [ 6] .debug_info PROGBITS 00000000 {{[0-9a-f]+}} {{0*[1-9a-f][0-9a-f]*}} 00 0 0 0
; LINEOBJ-NEXT: [ 7] .rel.debug_info REL 00000000 {{[0-9a-f]+}} 000010 08 10 6 0
; LINEOBJ-NEXT: [ 8] .debug_abbrev PROGBITS 00000000 {{[0-9a-f]+}} {{0*[1-9a-f][0-9a-f]*}} 00 0 0 0
; LINEOBJ-NEXT: [ 9] .strtab

; ROWS:      Address Line Column File ISA Discriminator Flags
; ROWS-NEXT: ---
; ROWS-NEXT: 0x0000000000000000 1 0 1 0 0 {{$}}
; ROWS-NEXT: 0x0000000000000004 1 0 1 0 0 end_sequence{{$}}
; ROWS-EMPTY:

; VERIFY: No errors.

; 11: the supplied sections as written, nothing relocated.
; NORECOBJ:      [ 4] .debug_info PROGBITS 00000000 {{[0-9a-f]+}} 000001 00 0 0 0
; NORECOBJ-NEXT: [ 5] .debug_abbrev PROGBITS 00000000 {{[0-9a-f]+}} 000001 00 0 0 0
; NORECOBJ-NEXT: [ 6] .debug_line PROGBITS 00000000 {{[0-9a-f]+}} 000001 00 0 0 0
; NORECOBJ-NEXT: [ 7] .strtab
; NORECOBJ:      Hex dump of section '.debug_info':
; NORECOBJ-NEXT:   0x00000000 22 {{.*$}}
; NORECOBJ:      Hex dump of section '.debug_abbrev':
; NORECOBJ-NEXT:   0x00000000 33 {{.*$}}
; NORECOBJ:      Hex dump of section '.debug_line':
; NORECOBJ-NEXT:   0x00000000 44 {{.*$}}

; 12 and 14: no debug section in the object at all.
; PLAINOBJ: [ 3] .bss
; PLAINOBJ-NEXT: [ 4] .strtab
