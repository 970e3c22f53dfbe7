; RUN: %qxas %s -o %t.o 2>&1 | FileCheck %s --check-prefix=AS --allow-empty --implicit-check-not=error: --implicit-check-not=warning:
; AS-NOT: {{.}}
;
; Damaged and foreign objects: each is a good object with one thing broken,
; made by inputs/damage.py. The dumper names the file and what is wrong,
; exits with 1, and never reads outside the file (the sanitized build runs
; these too). What it printed of the file before finding the damage stays.
        .file 1 "damaged.s"
        .text
        .globl  f
f:
        .loc 1 5
        load_l  [ext]
        wr_l    @1, [cell]
        complete
        .data
cell:   .long   0

;
; RUN: python3 %S/inputs/damage.py empty %t.o %t.empty.o
; RUN: not %qxobjdump -h %t.empty.o 2>&1 >/dev/null | FileCheck %s --check-prefix=EMPTY --match-full-lines
; EMPTY: qx-objdump-j6: {{.*}}.empty.o: the file is not a valid ELF file: no ELF magic number
; EMPTY-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py magic %t.o %t.magic.o
; RUN: not %qxobjdump -h %t.magic.o 2>&1 >/dev/null | FileCheck %s --check-prefix=MAGIC --match-full-lines
; MAGIC: qx-objdump-j6: {{.*}}.magic.o: the file is not a valid ELF file: no ELF magic number
; MAGIC-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py class %t.o %t.class.o
; RUN: not %qxobjdump -h %t.class.o 2>&1 >/dev/null | FileCheck %s --check-prefix=CLASS --match-full-lines
; CLASS: qx-objdump-j6: {{.*}}.class.o: incompatible file: wrong class: ELF class 2 (64-bit), expected 1 (32-bit)
; CLASS-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py byte-order %t.o %t.byte-order.o
; RUN: not %qxobjdump -h %t.byte-order.o 2>&1 >/dev/null | FileCheck %s --check-prefix=BYTE_ORDER --match-full-lines
; BYTE_ORDER: qx-objdump-j6: {{.*}}.byte-order.o: the file is not a valid ELF file: byte order 7 is neither 1 (little-endian) nor 2 (big-endian)
; BYTE_ORDER-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py header %t.o %t.header.o
; RUN: not %qxobjdump -h %t.header.o 2>&1 >/dev/null | FileCheck %s --check-prefix=HEADER --match-full-lines
; HEADER: qx-objdump-j6: {{.*}}.header.o: not enough data for reading from specified file: the ELF header needs 52 bytes, the file has 40
; HEADER-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py truncated %t.o %t.truncated.o
; RUN: not %qxobjdump -h %t.truncated.o 2>&1 >/dev/null | FileCheck %s --check-prefix=TRUNCATED --match-full-lines
; TRUNCATED: qx-objdump-j6: {{.*}}.truncated.o: not enough data for reading from specified file: section header table at 0x{{[0-9a-f]+}}, 13 entries of 40 bytes, ends past the end of the file (0x{{[0-9a-f]+}} bytes)
; TRUNCATED-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py shstrndx %t.o %t.shstrndx.o
; RUN: not %qxobjdump -h %t.shstrndx.o 2>&1 >/dev/null | FileCheck %s --check-prefix=SHSTRNDX --match-full-lines
; SHSTRNDX: qx-objdump-j6: {{.*}}.shstrndx.o: invalid index: section name table index 99 is out of range (13 sections)
; SHSTRNDX-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py section-name %t.o %t.section-name.o
; RUN: not %qxobjdump -h %t.section-name.o 2>&1 >/dev/null | FileCheck %s --check-prefix=SECTION_NAME --match-full-lines
; SECTION_NAME: qx-objdump-j6: {{.*}}.section-name.o: invalid index: name of section 1 at 0x7fff is outside section 12 (.shstrtab) (0x7c bytes)
; SECTION_NAME-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py contents %t.o %t.contents.o
; RUN: not %qxobjdump -h %t.contents.o 2>&1 >/dev/null | FileCheck %s --check-prefix=CONTENTS --match-full-lines
; CONTENTS: qx-objdump-j6: {{.*}}.contents.o: not enough data for reading from specified file: section 3 (.data): contents at 0x{{[0-9a-f]+}}, 0x4 bytes, end past the end of the file (0x{{[0-9a-f]+}} bytes)
; CONTENTS-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py symtab-offset %t.o %t.symtab-offset.o
; RUN: not %qxobjdump -h %t.symtab-offset.o 2>&1 >/dev/null | FileCheck %s --check-prefix=SYMTAB_OFFSET --match-full-lines
; SYMTAB_OFFSET: qx-objdump-j6: {{.*}}.symtab-offset.o: not enough data for reading from specified file: section 11 (.symtab): contents at 0xffffff00, 0xa0 bytes, end past the end of the file (0x{{[0-9a-f]+}} bytes)
; SYMTAB_OFFSET-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py symtab-entry %t.o %t.symtab-entry.o
; RUN: not %qxobjdump -t %t.symtab-entry.o 2>&1 >/dev/null | FileCheck %s --check-prefix=SYMTAB_ENTRY --match-full-lines
; SYMTAB_ENTRY: qx-objdump-j6: {{.*}}.symtab-entry.o: invalid type: symbol table section 11 (.symtab): entry size 0, expected 16
; SYMTAB_ENTRY-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py symbol-name %t.o %t.symbol-name.o
; RUN: not %qxobjdump -t %t.symbol-name.o 2>&1 >/dev/null | FileCheck %s --check-prefix=SYMBOL_NAME --match-full-lines
; SYMBOL_NAME: qx-objdump-j6: {{.*}}.symbol-name.o: invalid index: name of symbol 4 at 0x7fff is outside section 10 (.strtab) (0x43 bytes)
; SYMBOL_NAME-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py symbol-section %t.o %t.symbol-section.o
; RUN: not %qxobjdump -t %t.symbol-section.o 2>&1 >/dev/null | FileCheck %s --check-prefix=SYMBOL_SECTION --match-full-lines
; SYMBOL_SECTION: qx-objdump-j6: {{.*}}.symbol-section.o: invalid index: symbol 4 (cell): section index 99 is out of range (13 sections)
; SYMBOL_SECTION-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py relocation-symbol %t.o %t.relocation-symbol.o
; RUN: not %qxobjdump -r %t.relocation-symbol.o 2>&1 >/dev/null | FileCheck %s --check-prefix=RELOCATION_SYMBOL --match-full-lines
; RELOCATION_SYMBOL: qx-objdump-j6: {{.*}}.relocation-symbol.o: invalid index: relocation 0 of section 2 (.rel.text): symbol index 200 is out of range (10 symbols)
; RELOCATION_SYMBOL-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py relocation-offset %t.o %t.relocation-offset.o
; RUN: not %qxobjdump -d %t.relocation-offset.o 2>&1 >/dev/null | FileCheck %s --check-prefix=RELOCATION_OFFSET --match-full-lines
; RELOCATION_OFFSET: qx-objdump-j6: {{.*}}.relocation-offset.o: invalid index: relocation 0 of section 2 (.rel.text): field at 0x1000 of 4 bytes is outside section 1 (.text) of 0x10 bytes
; RELOCATION_OFFSET-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py machine %t.o %t.machine.o
; RUN: not %qxobjdump -d %t.machine.o 2>&1 >/dev/null | FileCheck %s --check-prefix=MACHINE --match-full-lines
; MACHINE: qx-objdump-j6: {{.*}}.machine.o: incompatible file: wrong machine: machine 0x3 is not the Trellivax J6 (0x8200)
; MACHINE-NOT: {{.}}
;
; RUN: python3 %S/inputs/damage.py line-table %t.o %t.line-table.o
; RUN: not %qxobjdump -d -l %t.line-table.o 2>&1 >/dev/null | FileCheck %s --check-prefix=LINE_TABLE --match-full-lines
; LINE_TABLE: qx-objdump-j6: {{.*}}.line-table.o: .debug_line: line table at 0x0: unit of 0xffff bytes runs past the end of the section (0x37 bytes)
; LINE_TABLE-NOT: {{.}}
;
; A foreign machine is refused for -d only; the rest reads as usual, and
; what came before the refusal stays printed.
; RUN: not %qxobjdump -h -d %t.machine.o 2>/dev/null | FileCheck %s --check-prefix=FOREIGN --match-full-lines
; FOREIGN: {{.*}}.machine.o: file format elf32-little
; FOREIGN: Sections:
; FOREIGN-NOT: Disassembly
; A broken line table matters only to -l.
; RUN: %qxobjdump -d %t.line-table.o | FileCheck %s --check-prefix=NOLINES
; NOLINES: wr_l @1, [.data]
;
; One bad file among good ones: the others are dumped, the status is 1.
; RUN: not %qxobjdump -h %t.o %t.magic.o %t.o > %t.out 2> %t.err
; RUN: FileCheck %s --check-prefix=OTHERS --input-file=%t.out
; RUN: FileCheck %s --check-prefix=MAGIC --input-file=%t.err --match-full-lines
; OTHERS-COUNT-2: Sections:
; OTHERS-NOT: Sections:
;
; Files that can't be read at all.
; RUN: rm -rf %t.dir && mkdir %t.dir
; RUN: not %qxobjdump %t.dir/none.o %t.dir 2>&1 | FileCheck %s --check-prefix=UNREADABLE --match-full-lines
; UNREADABLE: qx-objdump-j6: {{.*}}none.o: specified file isn't exist
; UNREADABLE-NEXT: qx-objdump-j6: {{.*}}.dir: specified file isn't regular
