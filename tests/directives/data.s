; RUN: %qxas -v %s -o %t.o 2>%t.err | FileCheck %s --check-prefix=LIST --match-full-lines
; RUN: FileCheck %s --input-file=%t.err --check-prefix=MSG --implicit-check-not=warning: --implicit-check-not=error:
; The bytes of .text, whose contents start at offset 52 of the object, and
; its relocations; readelf reads the object without a warning.
; RUN: tail -c +53 %t.o > %t.text
; RUN: readelf -S -r %t.o | FileCheck %s --check-prefix=REL
; RUN: readelf -a %t.o 2>&1 >/dev/null | FileCheck %s --check-prefix=CLEAN --allow-empty
; RUN: objdump -h %t.o 2>&1 >/dev/null | FileCheck %s --check-prefix=CLEAN --allow-empty
; CLEAN-NOT: {{.}}
; Data directives: what each adds, checked through the verbose listing.
; Expression items print their operands (written later at their width);
; raw items (LEB128) print their final bytes. Each line's offset proves the
; size of the line before it.
; LIST: .text (flags: "ax", type: @progbits, entsize: 0)
        .byte 300
; LIST-NEXT: 00000000: 300
; RUN: od -An -tx1 -j 0x00 -N 1 %t.text | FileCheck %s --check-prefix=B300 --match-full-lines
; B300: 2c
        .byte 1,,2
; LIST-NEXT: 00000001: 1
; LIST-NEXT: 00000002: 0
; LIST-NEXT: 00000003: 2
; RUN: od -An -tx1 -j 0x01 -N 3 %t.text | FileCheck %s --check-prefix=BEMPTY --match-full-lines
; BEMPTY: 01 00 02
        .byte 1,
; LIST-NEXT: 00000004: 1
; LIST-NEXT: 00000005: 0
; RUN: od -An -tx1 -j 0x04 -N 3 %t.text | FileCheck %s --check-prefix=BTRAIL --match-full-lines
; BTRAIL: 01 00 00
        .byte
; LIST-NEXT: 00000006: 0
        .short -1, later
; LIST-NEXT: 00000007: 0xffffffffffffffff
; LIST-NEXT: 00000009: <.text: 0x2a>
; -1 keeps its low 16 bits; a label of .text is its offset, relocated below.
; RUN: od -An -tx1 -j 0x07 -N 4 %t.text | FileCheck %s --check-prefix=SHORT --match-full-lines
; SHORT: ff ff ad 00
        .long 0f1.5, 7
; LIST-NEXT: 0000000B: 0f1.5
; LIST-NEXT: 0000000F: 7
; A real in a 4-byte item is a float; an integer in .float stays an integer.
; RUN: od -An -tx1 -j 0x0b -N 12 %t.text | FileCheck %s --check-prefix=LONG --match-full-lines
; LONG: 00 00 c0 3f 07 00 00 00 01 00 00 00
        .float 1
; LIST-NEXT: 00000013: 1
        .quad 0x10
; LIST-NEXT: 00000017: 0x10
; RUN: od -An -tx1 -j 0x17 -N 8 %t.text | FileCheck %s --check-prefix=QUAD --match-full-lines
; QUAD: 10 00 00 00 00 00 00 00
        .double 2, 0f-2.5e3
; LIST-NEXT: 0000001F: 2
; LIST-NEXT: 00000027: 0f-2500
; An integer in .double is an integer; a real is a double.
; RUN: od -An -tx1 -j 0x1f -N 16 %t.text | FileCheck %s --check-prefix=DOUBLE --match-full-lines
; DOUBLE: 02 00 00 00 00 00 00 00 00 00 00 00 00 88 a3 c0
; Strings: one unit of the directive's width per character, terminator
; included; the listing shows the characters as stored.
        .ascii "ab", "c"
; LIST-NEXT: 0000002F: ab
; LIST-NEXT: 00000031: c
; RUN: od -An -tx1 -j 0x2f -N 3 %t.text | FileCheck %s --check-prefix=ASCII --match-full-lines
; ASCII: 61 62 63
        .asciz
        .asciz "ab"
; LIST-NEXT: 00000032: ab{{.}}
; .asciz, then .string "" (its terminator only) and .string8 "x",,"y".
; RUN: od -An -tx1 -j 0x32 -N 8 %t.text | FileCheck %s --check-prefix=ASCIZ --match-full-lines
; ASCIZ: 61 62 00 00 78 00 79 00
        .string ""
; LIST-NEXT: 00000035: {{.}}
        .string8 "x",,"y"
; LIST-NEXT: 00000036: x{{.}}
; LIST-NEXT: 00000038: y{{.}}
        .string16 "ab"
; LIST-NEXT: 0000003A: ab{{.}}
; RUN: od -An -tx1 -j 0x3a -N 6 %t.text | FileCheck %s --check-prefix=STR16 --match-full-lines
; STR16: 61 00 62 00 00 00
        .string32 "a"
; LIST-NEXT: 00000040: a{{.}}
; RUN: od -An -tx1 -j 0x40 -N 8 %t.text | FileCheck %s --check-prefix=STR32 --match-full-lines
; STR32: 61 00 00 00 00 00 00 00
        .string64 "a"
; LIST-NEXT: 00000048: a{{.}}
; RUN: od -An -tx1 -j 0x48 -N 16 %t.text | FileCheck %s --check-prefix=STR64 --match-full-lines
; STR64: 61 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
; LEB128: evaluated at once and stored as bytes. Consecutive raw bytes share
; one item, so ".align 0" (a new block, no padding) puts each case on a line.
        .sleb128 -129
; LIST-NEXT: 00000058: 0xFF 0x7E 
; .sleb128 -129, then .uleb128 128.
; RUN: od -An -tx1 -j 0x58 -N 4 %t.text | FileCheck %s --check-prefix=LEB --match-full-lines
; LEB: ff 7e 80 01
        .align 0
        .uleb128 128
; LIST-NEXT: 0000005A: 0x80 0x01 
        .align 0
        .uleb128 -1
; LIST-NEXT: 0000005C: 0xFF 0xFF 0xFF 0xFF 0xFF 0xFF 0xFF 0xFF 0xFF 0x01 
; RUN: od -An -tx1 -j 0x5c -N 10 %t.text | FileCheck %s --check-prefix=ULEBNEG --match-full-lines
; ULEBNEG: ff ff ff ff ff ff ff ff ff 01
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
; .space 4, 0xAB, then .skip 2 (zeros); the ignored counts add nothing.
; RUN: od -An -tx1 -j 0x8b -N 6 %t.text | FileCheck %s --check-prefix=SPACE --match-full-lines
; SPACE: ab ab ab ab 00 00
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
; Three 2-byte units, low byte first, then .fill 2 (zeros).
; RUN: od -An -tx1 -j 0x91 -N 8 %t.text | FileCheck %s --check-prefix=FILL --match-full-lines
; FILL: 34 12 34 12 34 12 00 00
        .fill 2
; LIST-NEXT: 00000097: <FILLING: repeat: 2; size: 1; fill: 0> 
        .fill 2, 9, 1
; MSG-NEXT: data.s:[[#@LINE-1]]:18: warning: .fill size clamped to 8
; LIST-NEXT: 00000099: <FILLING: repeat: 2; size: 8; fill: 1> 
; RUN: od -An -tx1 -j 0x99 -N 16 %t.text | FileCheck %s --check-prefix=FILL8 --match-full-lines
; FILL8: 01 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00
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
; One unit after the modulo, then the 5 at later.
; RUN: od -An -tx1 -j 0xa9 -N 5 %t.text | FileCheck %s --check-prefix=FILLMOD --match-full-lines
; FILLMOD: 09 00 00 00 05
later:  .byte 5
; LIST-NEXT: 000000AD: 5
; LIST-EMPTY:
; LIST-NEXT: .data (flags: "aw", type: @progbits, entsize: 0)
; .text holds exactly the 0xae bytes above; the one value that is not
; absolute, later in .short, is relocated against .text with the 16-bit
; type, at the value's offset.
; REL:      [ 1] .text             PROGBITS        00000000 000034 0000ae 00  AX  0   0  0
; REL-NEXT: [ 2] .rel.text         REL
; REL:      Relocation section '.rel.text' at offset {{.*}} contains 1 entry:
; REL:      00000009  00000102 unrecognized: 2       00000000   .text
; REL-NOT:  Relocation section
