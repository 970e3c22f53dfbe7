; Data for include_data.s, in the section the including file left current.
        .byte 2, 3
