; Includes itself without a guard.
        .print "self"
        .include "inputs/self.s"
        .print "self after"
