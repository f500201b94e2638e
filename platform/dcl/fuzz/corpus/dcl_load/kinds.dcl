/* every kind of token */
@include "other.dcl"
k : dialog { label = "K\n\"q\"\\d"; width = 3.5; height = -2; color = 3; key = "k";
  : radio_row { key = "r"; alignment = top; : radio_button { key = "a"; value = "1"; } : spacer { } }
  : image { key = "i"; aspect_ratio = 0.5; height = 4; }
  : edit_box { key = "e"; edit_width = 10; edit_limit = -1; }
  later; ok_cancel_help_errtile; }
later : text { label = "late"; }
