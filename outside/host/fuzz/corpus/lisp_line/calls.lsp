(c:transparency #2A)
(load "x.lsp")
