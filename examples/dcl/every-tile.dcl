// One tile of every kind: the dialog the tests run and picture (build/tests/dcl/every_tile.png).
every_tile : dialog {
    label = "Every tile";
    initial_focus = "name";
    : row {
        : column {
            : edit_box { key = "name"; label = "Name:"; edit_width = 16; value = "Beam B1"; }
            : edit_box { key = "secret"; label = "Password:"; edit_width = 16; password_char = "*"; }
            : popup_list { key = "grade"; label = "Grade:"; edit_width = 12; list = "B500A\nB500B\nB500C"; value = "1"; }
            : list_box { key = "marks"; label = "Marks:"; height = 5; width = 24; tabs = "6 14"; list = "1\t12\t4.20\n2\t16\t3.15\n3\t10\t1.05"; }
            : list_box { key = "rows"; label = "Rows:"; height = 4; width = 24; multiple_select = true; list = "top\nbottom\nside"; }
        }
        : column {
            : radio_row { key = "side";
                : radio_button { key = "left"; label = "Left"; }
                : radio_button { key = "right"; label = "Right"; value = "1"; }
            }
            : boxed_radio_column { key = "shape"; label = "Shape";
                : radio_button { key = "straight"; label = "Straight"; value = "1"; }
                : radio_button { key = "hooked"; label = "Hooked"; }
            }
            : toggle { key = "cut"; label = "Cut view"; value = "1"; }
            : toggle { key = "table"; label = "Bar table"; }
            : slider { key = "scale"; min_value = 0; max_value = 100; value = "40"; }
            : row {
                : slider { key = "depth"; layout = vertical; min_value = 0; max_value = 50; value = "10"; height = 6; }
                : image { key = "picture"; width = 16; height = 6; color = 7; }
                : image_button { key = "swatch"; width = 6; height = 3; color = 1; }
            }
        }
    }
    : boxed_row { label = "Texts";
        : text { key = "note"; label = "Marks are numbered from 1."; }
        : text { key = "count"; label = "3 marks"; }
    }
    : boxed_column { label = "Summary";
        : text { key = "sum"; value = "Total 8.40 m"; }
    }
    ok_cancel_help;
}
