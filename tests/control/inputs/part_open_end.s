; .end inside an open block: the block is reported at this file's end.
        .ifdef part_label
        .print "part open"
        .end
        .endif
