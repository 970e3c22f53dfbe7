; Includes the self-including file one level down.
        .print "nested"
        .include "inputs/self.s"
