; RUN: %qxas -v %s -o %t.o 2>%t.err | FileCheck %s --check-prefix=LIST --match-full-lines
; RUN: FileCheck %s --input-file=%t.err --check-prefix=MSG --implicit-check-not=warning: --implicit-check-not=error:
; Data directives: what each adds, checked through the verbose listing.
; Expression items print their operands (written later at their width);
; raw items (LEB128) print their final bytes. Each line's offset proves the
; size of the line before it.
; LIST: .text (flags: "ax", type: @progbits, entsize: 0)
        .byte 300
; LIST-NEXT: 00000000: 300
        .byte 1,,2
; LIST-NEXT: 00000001: 1
; LIST-NEXT: 00000002: 0
; LIST-NEXT: 00000003: 2
        .byte 1,
; LIST-NEXT: 00000004: 1
; LIST-NEXT: 00000005: 0
        .byte
; LIST-NEXT: 00000006: 0
        .short -1, later
; LIST-NEXT: 00000007: 0xffffffffffffffff
; LIST-NEXT: 00000009: <.text: 0x2a>
        .long 0f1.5, 7
; LIST-NEXT: 0000000B: 0f1.5
; LIST-NEXT: 0000000F: 7
        .float 1
; LIST-NEXT: 00000013: 1
        .quad 0x10
; LIST-NEXT: 00000017: 0x10
        .double 2, 0f-2.5e3
; LIST-NEXT: 0000001F: 2
; LIST-NEXT: 00000027: 0f-2500
; Strings: one unit of the directive's width per character, terminator
; included; the listing shows the characters as stored.
        .ascii "ab", "c"
; LIST-NEXT: 0000002F: ab
; LIST-NEXT: 00000031: c
        .asciz
        .asciz "ab"
; LIST-NEXT: 00000032: ab{{.}}
        .string ""
; LIST-NEXT: 00000035: {{.}}
        .string8 "x",,"y"
; LIST-NEXT: 00000036: x{{.}}
; LIST-NEXT: 00000038: y{{.}}
        .string16 "ab"
; LIST-NEXT: 0000003A: ab{{.}}
        .string32 "a"
; LIST-NEXT: 00000040: a{{.}}
        .string64 "a"
; LIST-NEXT: 00000048: a{{.}}
; LEB128: evaluated at once and stored as bytes. Consecutive raw bytes share
; one item, so ".align 0" (a new block, no padding) puts each case on a line.
        .sleb128 -129
; LIST-NEXT: 00000058: 0xFF 0x7E 
        .align 0
        .uleb128 128
; LIST-NEXT: 0000005A: 0x80 0x01 
        .align 0
        .uleb128 -1
; LIST-NEXT: 0000005C: 0xFF 0xFF 0xFF 0xFF 0xFF 0xFF 0xFF 0xFF 0xFF 0x01 
        .align 0
        .sleb128 0, 127, -1, 64, -64, -65, 0x7fffffffffffffff
; LIST-NEXT: 00000066: 0x00 0xFF 0x00 0x7F 0xC0 0x00 0x40 0xBF 0x7F 0xFF 0xFF 0xFF 0xFF 0xFF 0xFF 0xFF 
; LIST-NEXT: 00000076: 0xFF 0xFF 0x00 
        .align 0
        .sleb128 -0x7fffffffffffffff-1
; LIST-NEXT: 00000079: 0x80 0x80 0x80 0x80 0x80 0x80 0x80 0x80 0x80 0x7F 
        .align 0
        .uleb128 0, 127, , 0x3fff, 0x4000
; LIST-NEXT: 00000083: 0x00 0x7F 0x00 0xFF 0x7F 0x80 0x80 0x01 
; .space / .skip: a filler of 1-byte units; out-of-range counts warn and
; add an empty filler.
        .space 4, 0xAB
; LIST-NEXT: 0000008B: <FILLING: repeat: 4; size: 1; fill: 0xab> 
        .skip 2
; LIST-NEXT: 0000008F: <FILLING: repeat: 2; size: 1; fill: 0> 
        .space 0
; MSG: data.s:[[#@LINE-1]]:16: warning: .space repeat count (0) is not positive, ignored
; LIST-NEXT: 00000091: <FILLING: repeat: 0; size: 1; fill: 0> 
        .skip -3
; MSG-NEXT: data.s:[[#@LINE-1]]:15: warning: .skip repeat count (-3) is not positive, ignored
; LIST-NEXT: 00000091: <FILLING: repeat: 0; size: 1; fill: 0> 
        .space 0x100000000, 1
; MSG-NEXT: data.s:[[#@LINE-1]]:16: warning: .space repeat count (4294967296) is too big, ignored
; LIST-NEXT: 00000091: <FILLING: repeat: 0; size: 1; fill: 1> 
; .fill repeat, size, value: units of 1 to 8 bytes.
        .fill 3, 2, 0x1234
; LIST-NEXT: 00000091: <FILLING: repeat: 3; size: 2; fill: 0x1234> 
        .fill 2
; LIST-NEXT: 00000097: <FILLING: repeat: 2; size: 1; fill: 0> 
        .fill 2, 9, 1
; MSG-NEXT: data.s:[[#@LINE-1]]:18: warning: .fill size clamped to 8
; LIST-NEXT: 00000099: <FILLING: repeat: 2; size: 8; fill: 1> 
        .fill 2, 0
; MSG-NEXT: data.s:[[#@LINE-1]]:18: warning: size is not positive; .fill ignored
        .fill 0, 4, 1
; MSG-NEXT: data.s:[[#@LINE-1]]:15: warning: repeat is not positive; .fill ignored
        .fill -1, 0
; MSG-NEXT: data.s:[[#@LINE-1]]:15: warning: repeat is not positive; .fill ignored
; MSG-NEXT: data.s:[[#@LINE-2]]:19: warning: size is not positive; .fill ignored
; The repeat count is taken modulo 2^32.
        .fill 0x100000001, 4, 9
; LIST-NEXT: 000000A9: <FILLING: repeat: 1; size: 4; fill: 9> 
later:  .byte 5
; LIST-NEXT: 000000AD: 5
; LIST-EMPTY:
; LIST-NEXT: .data (flags: "aw", type: @progbits, entsize: 0)
