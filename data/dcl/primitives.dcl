// The roots and the predefined tile types: built-in text 136, read as file 1.

// A dialog stacks its tiles as a column does.
dialog {
    layout = vertical;
}
tile {
}
cluster {
}
radio_cluster {
}

row : cluster {
    layout = horizontal;
}
column : cluster {
    layout = vertical;
}
boxed_row : cluster {
    layout = horizontal;
}
boxed_column : cluster {
    layout = vertical;
}
radio_row : radio_cluster {
    layout = horizontal;
}
radio_column : radio_cluster {
    layout = vertical;
}
boxed_radio_row : radio_cluster {
    layout = horizontal;
}
boxed_radio_column : radio_cluster {
    layout = vertical;
}
paragraph : cluster {
    layout = vertical;
}
concatenation : cluster {
    layout = horizontal;
}

button : tile {
}
edit_box : tile {
}
image : tile {
}
image_button : tile {
}
list_box : tile {
}
popup_list : tile {
}
radio_button : tile {
}
slider : tile {
}
spacer : tile {
}
text : tile {
}
text_part : tile {
}
toggle : tile {
}
