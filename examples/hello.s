; A small J6 program: one paragraph that adds two values and stores the sum.
        .text
        .globl  start
start:  load_l  [value]
        load_l  [value+4]
        add_l   @1, @2
        store_l @1, [sum]
        complete

        .data
value:  .long   40, 2
sum:    .long   0
