; RUN: %qxas %s -o %t.o
; RUN: readelf -h -S -s -r %t.o | FileCheck %s --match-full-lines
; RUN: od -An -tx1 -v -N 56 %t.o | FileCheck %s --check-prefix=RAW --match-full-lines
; Both readers take the file without a word about its structure.
; RUN: readelf -a %t.o 2>&1 >/dev/null | FileCheck %s --check-prefix=CLEAN --allow-empty
; RUN: objdump -h %t.o 2>&1 >/dev/null | FileCheck %s --check-prefix=CLEAN --allow-empty
; RUN: llvm-readelf-14 -a %t.o 2>&1 >/dev/null | FileCheck %s --check-prefix=CLEAN --allow-empty
; CLEAN-NOT: {{.}}
; The smallest object: bytes in .text, one label, no relocation. The header
; names a 32-bit little-endian relocatable file for machine 0x8200, entry 0,
; flags 0; the three standard sections come first, then the string and
; symbol tables, and the section-name table last.
start:  .byte 1, 2, 3

; CHECK:      ELF Header:
; CHECK-NEXT:   Magic:   7f 45 4c 46 01 01 01 00 00 00 00 00 00 00 00 00
; CHECK-NEXT:   Class:                             ELF32
; CHECK-NEXT:   Data:                              2's complement, little endian
; CHECK-NEXT:   Version:                           1 (current)
; CHECK-NEXT:   OS/ABI:                            UNIX - System V
; CHECK-NEXT:   ABI Version:                       0
; CHECK-NEXT:   Type:                              REL (Relocatable file)
; CHECK-NEXT:   Machine:                           <unknown>: 0x8200
; CHECK-NEXT:   Version:                           0x1
; CHECK-NEXT:   Entry point address:               0x0
; CHECK-NEXT:   Start of program headers:          0 (bytes into file)
; e_shoff: 52 header bytes, 3 of .text, 24 of .strtab, 80 of .symtab.
; CHECK-NEXT:   Start of section headers:          159 (bytes into file)
; CHECK-NEXT:   Flags:                             0x0
; CHECK-NEXT:   Size of this header:               52 (bytes)
; CHECK:        Number of program headers:         0
; CHECK-NEXT:   Size of section headers:           40 (bytes)
; CHECK-NEXT:   Number of section headers:         7
; CHECK-NEXT:   Section header string table index: 6

; Contents from offset 52 back to back, no filler: .text, then .strtab and
; .symtab; .shstrtab follows the header table (159 + 7 * 40 = 0x1b7).
; CHECK:        [Nr] Name              Type            Addr     Off    Size   ES Flg Lk Inf Al
; CHECK-NEXT:   [ 0]                   NULL            00000000 000000 000000 00      0   0  0
; CHECK-NEXT:   [ 1] .text             PROGBITS        00000000 000034 000003 00  AX  0   0  0
; CHECK-NEXT:   [ 2] .data             PROGBITS        00000000 000037 000000 00  WA  0   0  0
; CHECK-NEXT:   [ 3] .bss              NOBITS          00000000 000037 000000 00  WA  0   0  0
; CHECK-NEXT:   [ 4] .strtab           STRTAB          00000000 000037 000018 00      0   0  1
; CHECK-NEXT:   [ 5] .symtab           SYMTAB          00000000 00004f 000050 10      4   5  4
; CHECK-NEXT:   [ 6] .shstrtab         STRTAB          00000000 0001b7 00002c 00      0   0  1

; CHECK:      There are no relocations in this file.

; Every entry is local, so .symtab's sh_info above is the entry count, 5.
; The label has no binding directive and ends up local.
; CHECK:      Symbol table '.symtab' contains 5 entries:
; CHECK-NEXT:    Num:    Value  Size Type    Bind   Vis      Ndx Name
; CHECK-NEXT:      0: 00000000     0 NOTYPE  LOCAL  DEFAULT  UND {{$}}
; CHECK-NEXT:      1: 00000000     0 SECTION LOCAL  DEFAULT    1 .text
; CHECK-NEXT:      2: 00000000     0 SECTION LOCAL  DEFAULT    2 .data
; CHECK-NEXT:      3: 00000000     0 SECTION LOCAL  DEFAULT    3 .bss
; CHECK-NEXT:      4: 00000000     0 NOTYPE  LOCAL  DEFAULT    1 start
; CHECK-NOT: {{.}}

; The raw header fields readelf interprets: e_type 1, e_machine 0x8200,
; e_version 1, e_entry 0, e_phoff 0, e_shoff 0x9f, e_flags 0, e_ehsize 52,
; e_phentsize, e_phnum 0, e_shentsize 40, e_shnum 7, e_shstrndx 6; then the
; three bytes of .text at offset 52.
; RAW:      7f 45 4c 46 01 01 01 00 00 00 00 00 00 00 00 00
; RAW-NEXT: 01 00 00 82 01 00 00 00 00 00 00 00 00 00 00 00
; RAW-NEXT: 9f 00 00 00 00 00 00 00 34 00 {{..}} 00 00 00 28 00
; RAW-NEXT: 07 00 06 00 01 02 03 00
