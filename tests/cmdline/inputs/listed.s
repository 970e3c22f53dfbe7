; Code, data, an include, an alignment and relocations.
        .text
        .globl  start
start:  load_l  [value]
        add_l   @1, 5
        wr_l    @1, [value]
        complete
        .data
        .byte   1
        .p2align 2
value:  .long   start
        .include "listed.inc"
	.ascii  "a longer text\n"
