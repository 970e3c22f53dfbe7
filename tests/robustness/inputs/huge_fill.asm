        .warning "collected before the fill"
        .data
        .fill 0x40000000, 1, 0
