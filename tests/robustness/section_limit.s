; An object file holds at most 65280 section headers: the null header, one
; per section, one per relocation section, ".strtab", ".symtab" and
; ".shstrtab". The directive that makes the section whose header would pass
; the limit is the error, once, however many sections follow; they are made
; all the same, so nothing else is reported, and no object is written.
; Whether a section needs a relocation section is known only at generation,
; where all headers are counted again.
;
; With .text, .data and .bss, 65273 more sections fill the table exactly.
; RUN: python3 -c "print(''.join('        .section .s{}\n'.format(i) for i in range(65273)))" > %t.full.s
; RUN: %qxas %t.full.s -o %t.full.o 2>&1 | FileCheck %s --check-prefix=QUIET --allow-empty
; QUIET-NOT: {{.}}
; RUN: llvm-readelf-14 -h %t.full.o | FileCheck %s --check-prefix=FULL
; FULL: Number of section headers: 65280
;
; One more is refused at its directive, and none after it; the rest of the
; source is assembled as before.
; RUN: python3 -c "print(''.join('        .section .s{}\n'.format(i) for i in range(65273 + 1000)) + '        .byte 1 +')" > %t.over.s
; RUN: echo old > %t.o
; RUN: not %qxas %t.over.s -o %t.o 2>&1 | FileCheck %s --check-prefix=OVER --implicit-check-not=error:
; OVER: over.s:65274:9: error: too many sections: '.s65273' would make 65281 section headers, at most 65280 are supported
; OVER: over.s:66274:18: error: expected expression
; RUN: not test -e %t.o
;
; A full table and one relocation: .data then needs ".rel.data" as well.
; RUN: cp %t.full.s %t.rel.s
; RUN: echo '        .data' >> %t.rel.s
; RUN: echo '        .long .s0' >> %t.rel.s
; RUN: not %qxas %t.rel.s -o %t.o 2>&1 | FileCheck %s --check-prefix=REL --implicit-check-not=error:
; REL: qx-as-j6: error: too many sections for output file '{{.*}}': 65281 section headers, at most 65280 are supported
; RUN: not test -e %t.o
