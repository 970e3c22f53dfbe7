        add_l @1, @1
        complete
