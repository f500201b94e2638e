// A dialog with a hint and warnings, audited at level 3.
dcl_settings : default_dcl_settings {
    audit_level = 3;
}

findings : dialog {
    label = "Findings";
    : radio_row {
        key = "choice";
        : radio_button {
            key = "one";
            label = "One";
            alignment = left;
        }
        : toggle {
            key = "two";
            label = "Two";
        }
    }
    : button {
        label = "Push";
        is_enabled = true;
    }
    : column {
        label = "Unboxed";
        : text {
            key = "t";
            alignment = top;
            width = 10;
        }
    }
    ok_cancel;
}
