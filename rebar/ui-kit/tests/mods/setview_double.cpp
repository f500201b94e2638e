// A view settings library that lacks SetView and SetElement.
extern "C" __attribute__((visibility("default"))) void SetVisibilityDlg() {}
