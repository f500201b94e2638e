a :boxed_row : a { }
c : tile { : text { label = "x"; } minssig; }
d : diaJIPSlog { ; = 5; "str" }
