; Leaves an .ifdef open, and within it a skipped .if 0 that runs to the end.
        .print "in include"
        .ifdef nowhere
        .print "never"
        .else
        .if 0
        .print "never"
