(c:imageclip #1F "text" 12 -3.5 (1 2 3) (4 5) nil T)
(f (1 2 3 4))
(f #ZZ)
(f (1 "a"))
(f (1 2
(f #last)
