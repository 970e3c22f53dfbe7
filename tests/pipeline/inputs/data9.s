; Nine bytes of .data.
        .data
        .byte 1, 2, 3, 4, 5, 6, 7, 8, 0xff
