; RUN: %qxas -v %s -o %t.o 2>%t.err | FileCheck %s --check-prefix=LIST --match-full-lines
; RUN: FileCheck %s --input-file=%t.err --check-prefix=MSG --implicit-check-not=warning: --implicit-check-not=error:
; RUN: readelf -S %t.o | FileCheck %s --check-prefix=SEC --match-full-lines
; RUN: od -An -tx1 -v -j 52 -N 46 %t.o | FileCheck %s --check-prefix=BYTES --match-full-lines
; Everything readelf -a shows but the notes: readelf reads no notes from the
; empty note section .flags and quietly exits with 1 for that.
; RUN: readelf -h -l -S -s -r -d -V -A -u -g -I %t.o 2>&1 >/dev/null | FileCheck %s --check-prefix=CLEAN --allow-empty
; RUN: objdump -h %t.o 2>&1 >/dev/null | FileCheck %s --check-prefix=CLEAN --allow-empty
; CLEAN-NOT: {{.}}
; Section, subsection and alignment directives, seen through the verbose
; listing: subsections are laid out in ascending number, every alignment
; starts a block whose padding shows in the next item's offset.
        .byte 0x11
        .p2align 3
        .byte 0x12
        .align 8
        .byte 0x13
        .align 8, 0x90
        .byte 0x14, 0x15
; Padding of 2 bytes, within the maximum skip of 2 (empty fill: 0).
        .align 4, , 2
        .byte 0x16
; Padding of 3 bytes would exceed the maximum skip of 2: no padding.
        .align 4, 0, 2
        .byte 0x17
        .align 0
        .byte 0x18
        .align 1
        .byte 0x19
        .p2align 0
        .byte 0x1a
; LIST:      .text (flags: "ax", type: @progbits, entsize: 0)
; LIST-NEXT: 00000000: 0x11
; LIST-NEXT: 00000008: 0x12
; LIST-NEXT: 00000010: 0x13
; LIST-NEXT: 00000018: 0x14
; LIST-NEXT: 00000019: 0x15
; LIST-NEXT: 0000001C: 0x16
; LIST-NEXT: 0000001D: 0x17
; LIST-NEXT: 0000001E: 0x18
; LIST-NEXT: 0000001F: 0x19
; LIST-NEXT: 00000020: 0x1a
; LIST-NEXT: 00000021: 0x21
; LIST-NEXT: 00000022: 0x20
; LIST-EMPTY:

        .data 2
        .byte 1
        .data
        .byte 2
        .data 2
        .byte 3
        .subsection 1
        .byte 4
        .subsection
        .byte 5
        .data 1+1
        .byte 6
; LIST-NEXT: .data (flags: "aw", type: @progbits, entsize: 0)
; LIST-NEXT: 00000000: 2
; LIST-NEXT: 00000001: 5
; LIST-NEXT: 00000002: 4
; LIST-NEXT: 00000003: 1
; LIST-NEXT: 00000004: 3
; LIST-NEXT: 00000005: 6
; LIST-EMPTY:

        .bss
        .space 3
        .bss 1
        .space 1
; LIST-NEXT: .bss (flags: "aw", type: @nobits, entsize: 0)
; LIST-NEXT: 00000000: <FILLING: repeat: 3; size: 1; fill: 0>
; LIST-NEXT: 00000003: <FILLING: repeat: 1; size: 1; fill: 0>
; LIST-EMPTY:

; .text 1 and the return to .text 0 land in the listing of .text above.
        .text 1
        .byte 0x20
        .text
        .byte 0x21

; New sections, in the order they are made; defaults are @progbits with no
; flags and entity size 0.
        .section .rodata.str, "aMS", @progbits, 1
        .asciz "s"
; LIST-NEXT: .rodata.str (flags: "aMS", type: @progbits, entsize: 1)
; LIST-NEXT: 00000000: s{{.}}
; LIST-EMPTY:
        .section .plain
        .byte 7
; LIST-NEXT: .plain (flags: "", type: @progbits, entsize: 0)
; LIST-NEXT: 00000000: 7
; LIST-NEXT: 00000001: 9
; LIST-EMPTY:
        .section .flags, "awxMS", @note, 4
; LIST-NEXT: .flags (flags: "awxMS", type: @note, entsize: 4)
; LIST-EMPTY:
        .section .nob, "aw", @nobits
; LIST-NEXT: .nob (flags: "aw", type: @nobits, entsize: 0)
; LIST-EMPTY:
; The power 40 warns and aligns to 2^31; at offset 0 that adds no padding.
        .section .big, "a"
        .p2align 40
; MSG: sections.s:[[#@LINE-1]]:18: warning: alignment too large: 31 assumed
        .align 0x100000000
; MSG-NEXT: sections.s:[[#@LINE-1]]:16: warning: alignment too large: 31 assumed
        .byte 8
; LIST-NEXT: .big (flags: "a", type: @progbits, entsize: 0)
; LIST-NEXT: 00000000: 8
; LIST-EMPTY:

; A section named again keeps what it had and warns about each change; the
; directive still switches to it, subsection 0.
        .section .plain, "a"
; MSG-NEXT: sections.s:[[#@LINE-1]]:9: warning: ignoring changed section flags for '.plain'
        .section .nob, "aw", @progbits
; MSG-NEXT: sections.s:[[#@LINE-1]]:9: warning: ignoring changed section type for '.nob'
        .section .rodata.str, "aMS", @progbits, 2
; MSG-NEXT: sections.s:[[#@LINE-1]]:9: warning: ignoring changed section entity size for '.rodata.str'
        .section .flags, "wM", @progbits, 0
; MSG-NEXT: sections.s:[[#@LINE-1]]:9: warning: ignoring changed section type for '.flags'
; MSG-NEXT: sections.s:[[#@LINE-2]]:9: warning: ignoring changed section flags for '.flags'
; MSG-NEXT: sections.s:[[#@LINE-3]]:9: warning: ignoring changed section entity size for '.flags'
        .section .text
; MSG-NEXT: sections.s:[[#@LINE-1]]:9: warning: ignoring changed section flags for '.text'
        .section .plain
        .byte 9
; Nothing follows the last section.
; LIST-NOT: {{.}}

; In the object: the standard sections first, then the others in the order
; they were made. sh_addralign is the largest alignment asked for (8 in
; .text, 2^31 in .big, 0 where none was), but the contents lie back to back
; from offset 52, unaligned in the file. The nobits sections take no room:
; .bss has its size 4 and .rodata.str starts where .data ends.
; SEC:        [Nr] Name              Type            Addr     Off    Size   ES Flg Lk Inf Al
; SEC-NEXT:   [ 0]                   NULL            00000000 000000 000000 00      0   0  0
; SEC-NEXT:   [ 1] .text             PROGBITS        00000000 000034 000023 00  AX  0   0  8
; SEC-NEXT:   [ 2] .data             PROGBITS        00000000 000057 000006 00  WA  0   0  0
; SEC-NEXT:   [ 3] .bss              NOBITS          00000000 00005d 000004 00  WA  0   0  0
; SEC-NEXT:   [ 4] .rodata.str       PROGBITS        00000000 00005d 000002 01 AMS  0   0  0
; SEC-NEXT:   [ 5] .plain            PROGBITS        00000000 00005f 000002 00      0   0  0
; SEC-NEXT:   [ 6] .flags            NOTE            00000000 000061 000000 04 WAXMS  0   0  0
; SEC-NEXT:   [ 7] .nob              NOBITS          00000000 000061 000000 00  WA  0   0  0
; SEC-NEXT:   [ 8] .big              PROGBITS        00000000 000061 000001 00   A  0   0 2147483648
; SEC-NEXT:   [ 9] .strtab           STRTAB          00000000 000062 {{.*}}
; SEC-NEXT:   [10] .symtab           SYMTAB          00000000 {{.*}}
; SEC-NEXT:   [11] .shstrtab         STRTAB          00000000 {{.*}}
; SEC-NOT:    .rel

; The contents: .text with zero padding after .p2align 3 and .align 8, 0x90
; padding after .align 8, 0x90, two zero bytes for .align 4, , 2 and none
; for the limited skip; then .data 02 05 04 01 03 06, .rodata.str "s", .plain
; 07 09, and .big 08.
; BYTES:      11 00 00 00 00 00 00 00 12 00 00 00 00 00 00 00
; BYTES-NEXT: 13 90 90 90 90 90 90 90 14 15 00 00 16 17 18 19
; BYTES-NEXT: 1a 21 20 02 05 04 01 03 06 73 00 07 09 08
