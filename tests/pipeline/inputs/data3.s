; Three bytes of .data and an empty .text.
        .data
        .byte 0x01, 0xAB, 0x10
