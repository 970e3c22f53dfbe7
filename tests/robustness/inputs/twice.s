        .include "inputs/twice.s"
        .include "inputs/twice.s"
