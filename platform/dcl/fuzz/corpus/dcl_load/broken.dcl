a : b { }
b : a { }
c : tile { : text { label = "x"; } missing; }
d : dialog { ; = 5; "str" }
