; RUN: %qxas -v %s -o %t.o 2>%t.err | FileCheck %s --check-prefix=LIST --match-full-lines
; RUN: FileCheck %s --input-file=%t.err --check-prefix=MSG --implicit-check-not=warning: --implicit-check-not=error:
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
