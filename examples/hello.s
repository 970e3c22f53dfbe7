; Sums a table of 32-bit values and stores the total, in J6 paragraphs.
; A paragraph opens with a label and closes with `complete`; '@n' names the
; result of the command n places back, and `name:=` marks a command so that
; later commands of the paragraph can name its result '@name'.

        .text
        .globl  sum_table
        .type   sum_table, @function
sum_table:
first:= load_l  [table]             ; first entry
        load_l  [table+4]           ; second entry
        add_l   @1, @2              ; their sum
        load_l  [#SP, 8]            ; an argument on the stack
        add_l   @1, @2
        add_l   @1, @first          ; the first entry once more
        wr_l    @1, [total]         ; store the sum
        complete
        .size   sum_table, scale-sum_table

scale:
        load_l  [total]
        sllcn_l @1, 3               ; shift by a constant
        mul_l   @1, [factor]        ; a value from another object
        wr_l    @1, [total]
        complete

        .data
        .p2align 2
table:  .long   40, 2, 7, -1
total:  .long   0
name:   .asciz  "qx-as-j6"
