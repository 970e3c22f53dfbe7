; One filler of 2^32 bytes, and nothing else wrong.
        .data
        .byte 1
        .fill 0x40000000, 4, 0
