; Included by the tests of .include and .end.
        .print "part start"
part_label:
        .end this rest of the line is not read (
        .print "never"
        .err
