; Two sections of 3 GiB each: either fits a 32-bit object file, both do not.
        .section .a, "a"
        .fill 0xC0000000
        .section .b, "a"
        .fill 0xC0000000
; Uninitialised contents take no room in the file and are not counted.
        .bss
        .space 0xC0000000
