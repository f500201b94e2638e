// The definitions dialogs build on: built-in text 137, read as file 2 when no base file is named.

default_dcl_settings : tile {
    audit_level = 1;
}

ok_button : button {
    label = "OK";
    key = "accept";
    is_default = true;
}
cancel_button : button {
    label = "Cancel";
    key = "cancel";
    is_cancel = true;
}
help_button : button {
    label = "Help";
    key = "help";
}
info_button : button {
    label = "Info...";
    key = "info";
}

errtile : text {
    label = "";
    key = "error";
    width = 35;
}
spacer_0 : spacer {
    height = 0;
    width = 0;
}
spacer_1 : spacer {
    height = 1;
    width = 1;
}
swatch : image_button {
    fixed_width = true;
    width = 5;
    aspect_ratio = 1;
}

ok_only : row {
    fixed_width = true;
    alignment = centered;
    : ok_button {
        is_cancel = true;
    }
}
ok_cancel : row {
    fixed_width = true;
    alignment = centered;
    ok_button;
    : spacer {
        width = 2;
    }
    cancel_button;
}
ok_cancel_help : row {
    fixed_width = true;
    alignment = centered;
    ok_button;
    : spacer {
        width = 2;
    }
    cancel_button;
    : spacer {
        width = 2;
    }
    help_button;
}
ok_cancel_help_info : row {
    fixed_width = true;
    alignment = centered;
    ok_button;
    : spacer {
        width = 2;
    }
    cancel_button;
    : spacer {
        width = 2;
    }
    help_button;
    : spacer {
        width = 2;
    }
    info_button;
}
ok_cancel_help_errtile : column {
    ok_cancel_help;
    errtile;
}
ok_cancel_err : column {
    ok_cancel;
    errtile;
}
