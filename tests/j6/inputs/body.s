        abs_l @1
