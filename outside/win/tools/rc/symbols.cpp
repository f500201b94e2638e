// Symbols a resource script may name without including a header: the numbers of window, dialog and
// control styles, the standard command ids and the class names of the common controls.
#include "rc.h"

namespace rc {

namespace {

// One row of kNumbers. The value is 64 bits wide so that a style with its top bit set stays
// positive: WS_POPUP is 0x80000000, which is 2147483648 here and would not fit a signed 32-bit
// field. addBuiltinSymbols writes a minus for a negative value, so a row may be negative only when
// the script is to see one.
struct Number {
    const char* name;
    int64_t value;
};

// Row order has no effect while names are unique; of two rows with one name the later would win,
// since each is assigned into the map. Different names may share a value, as WS_GROUP and
// WS_MINIMIZEBOX do. Combined styles are written out and not computed, so they have to agree with
// their parts: WS_OVERLAPPEDWINDOW is 0x00C00000 + 0x00080000 + 0x00040000 + 0x00020000 +
// 0x00010000 = 0x00CF0000.
const Number kNumbers[] = {
    // Window styles.
    {"WS_OVERLAPPED", 0x00000000}, {"WS_TILED", 0x00000000}, {"WS_POPUP", 0x80000000},
    {"WS_CHILD", 0x40000000}, {"WS_CHILDWINDOW", 0x40000000}, {"WS_MINIMIZE", 0x20000000},
    {"WS_ICONIC", 0x20000000}, {"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000}, {"WS_CLIPCHILDREN", 0x02000000}, {"WS_MAXIMIZE", 0x01000000},
    {"WS_CAPTION", 0x00C00000}, {"WS_BORDER", 0x00800000}, {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000}, {"WS_HSCROLL", 0x00100000}, {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", 0x00040000}, {"WS_SIZEBOX", 0x00040000}, {"WS_GROUP", 0x00020000},
    {"WS_TABSTOP", 0x00010000}, {"WS_MINIMIZEBOX", 0x00020000}, {"WS_MAXIMIZEBOX", 0x00010000},
    {"WS_OVERLAPPEDWINDOW", 0x00CF0000}, {"WS_TILEDWINDOW", 0x00CF0000}, {"WS_POPUPWINDOW", 0x80880000},
    // Extended window styles.
    {"WS_EX_DLGMODALFRAME", 0x00000001}, {"WS_EX_NOPARENTNOTIFY", 0x00000004}, {"WS_EX_TOPMOST", 0x00000008},
    {"WS_EX_ACCEPTFILES", 0x00000010}, {"WS_EX_TRANSPARENT", 0x00000020}, {"WS_EX_MDICHILD", 0x00000040},
    {"WS_EX_TOOLWINDOW", 0x00000080}, {"WS_EX_WINDOWEDGE", 0x00000100}, {"WS_EX_CLIENTEDGE", 0x00000200},
    {"WS_EX_CONTEXTHELP", 0x00000400}, {"WS_EX_RIGHT", 0x00001000}, {"WS_EX_LEFT", 0x00000000},
    {"WS_EX_RTLREADING", 0x00002000}, {"WS_EX_LTRREADING", 0x00000000}, {"WS_EX_LEFTSCROLLBAR", 0x00004000},
    {"WS_EX_RIGHTSCROLLBAR", 0x00000000}, {"WS_EX_CONTROLPARENT", 0x00010000}, {"WS_EX_STATICEDGE", 0x00020000},
    {"WS_EX_APPWINDOW", 0x00040000}, {"WS_EX_LAYERED", 0x00080000}, {"WS_EX_NOINHERITLAYOUT", 0x00100000},
    {"WS_EX_LAYOUTRTL", 0x00400000}, {"WS_EX_COMPOSITED", 0x02000000}, {"WS_EX_NOACTIVATE", 0x08000000},
    {"WS_EX_OVERLAPPEDWINDOW", 0x00000300}, {"WS_EX_PALETTEWINDOW", 0x00000188},
    // Version information.
    {"VS_VERSION_INFO", 1}, {"VS_FFI_FILEFLAGSMASK", 0x3F}, {"VS_FF_DEBUG", 0x1}, {"VS_FF_PRERELEASE", 0x2},
    {"VS_FF_PATCHED", 0x4}, {"VS_FF_PRIVATEBUILD", 0x8}, {"VS_FF_SPECIALBUILD", 0x20}, {"VOS_UNKNOWN", 0},
    {"VOS_NT", 0x40000}, {"VOS__WINDOWS32", 0x4}, {"VOS_NT_WINDOWS32", 0x40004}, {"VFT_UNKNOWN", 0},
    {"VFT_APP", 1}, {"VFT_DLL", 2}, {"VFT_DRV", 3}, {"VFT_FONT", 4}, {"VFT_STATIC_LIB", 7}, {"VFT2_UNKNOWN", 0},
    // Dialog styles.
    {"DS_ABSALIGN", 0x0001}, {"DS_SYSMODAL", 0x0002}, {"DS_3DLOOK", 0x0004}, {"DS_FIXEDSYS", 0x0008},
    {"DS_NOFAILCREATE", 0x0010}, {"DS_LOCALEDIT", 0x0020}, {"DS_SETFONT", 0x0040}, {"DS_MODALFRAME", 0x0080},
    {"DS_NOIDLEMSG", 0x0100}, {"DS_SETFOREGROUND", 0x0200}, {"DS_CONTROL", 0x0400}, {"DS_CENTER", 0x0800},
    {"DS_CENTERMOUSE", 0x1000}, {"DS_CONTEXTHELP", 0x2000}, {"DS_SHELLFONT", 0x0048},
    // Static controls.
    {"SS_LEFT", 0x0000}, {"SS_CENTER", 0x0001}, {"SS_RIGHT", 0x0002}, {"SS_ICON", 0x0003},
    {"SS_BLACKRECT", 0x0004}, {"SS_GRAYRECT", 0x0005}, {"SS_WHITERECT", 0x0006}, {"SS_BLACKFRAME", 0x0007},
    {"SS_GRAYFRAME", 0x0008}, {"SS_WHITEFRAME", 0x0009}, {"SS_USERITEM", 0x000A}, {"SS_SIMPLE", 0x000B},
    {"SS_LEFTNOWORDWRAP", 0x000C}, {"SS_OWNERDRAW", 0x000D}, {"SS_BITMAP", 0x000E}, {"SS_ENHMETAFILE", 0x000F},
    {"SS_ETCHEDHORZ", 0x0010}, {"SS_ETCHEDVERT", 0x0011}, {"SS_ETCHEDFRAME", 0x0012}, {"SS_TYPEMASK", 0x001F},
    {"SS_REALSIZECONTROL", 0x0040}, {"SS_NOPREFIX", 0x0080}, {"SS_NOTIFY", 0x0100}, {"SS_CENTERIMAGE", 0x0200},
    {"SS_RIGHTJUST", 0x0400}, {"SS_REALSIZEIMAGE", 0x0800}, {"SS_SUNKEN", 0x1000}, {"SS_EDITCONTROL", 0x2000},
    {"SS_ENDELLIPSIS", 0x4000}, {"SS_PATHELLIPSIS", 0x8000}, {"SS_WORDELLIPSIS", 0xC000},
    // Buttons.
    {"BS_PUSHBUTTON", 0x0000}, {"BS_DEFPUSHBUTTON", 0x0001}, {"BS_CHECKBOX", 0x0002}, {"BS_AUTOCHECKBOX", 0x0003},
    {"BS_RADIOBUTTON", 0x0004}, {"BS_3STATE", 0x0005}, {"BS_AUTO3STATE", 0x0006}, {"BS_GROUPBOX", 0x0007},
    {"BS_USERBUTTON", 0x0008}, {"BS_AUTORADIOBUTTON", 0x0009}, {"BS_PUSHBOX", 0x000A}, {"BS_OWNERDRAW", 0x000B},
    {"BS_SPLITBUTTON", 0x000C}, {"BS_DEFSPLITBUTTON", 0x000D}, {"BS_COMMANDLINK", 0x000E},
    {"BS_DEFCOMMANDLINK", 0x000F}, {"BS_TYPEMASK", 0x000F}, {"BS_LEFTTEXT", 0x0020}, {"BS_RIGHTBUTTON", 0x0020},
    {"BS_TEXT", 0x0000}, {"BS_ICON", 0x0040}, {"BS_BITMAP", 0x0080}, {"BS_LEFT", 0x0100}, {"BS_RIGHT", 0x0200},
    {"BS_CENTER", 0x0300}, {"BS_TOP", 0x0400}, {"BS_BOTTOM", 0x0800}, {"BS_VCENTER", 0x0C00},
    {"BS_PUSHLIKE", 0x1000}, {"BS_MULTILINE", 0x2000}, {"BS_NOTIFY", 0x4000}, {"BS_FLAT", 0x8000},
    // Edit controls.
    {"ES_LEFT", 0x0000}, {"ES_CENTER", 0x0001}, {"ES_RIGHT", 0x0002}, {"ES_MULTILINE", 0x0004},
    {"ES_UPPERCASE", 0x0008}, {"ES_LOWERCASE", 0x0010}, {"ES_PASSWORD", 0x0020}, {"ES_AUTOVSCROLL", 0x0040},
    {"ES_AUTOHSCROLL", 0x0080}, {"ES_NOHIDESEL", 0x0100}, {"ES_OEMCONVERT", 0x0400}, {"ES_READONLY", 0x0800},
    {"ES_WANTRETURN", 0x1000}, {"ES_NUMBER", 0x2000},
    // Combo boxes.
    {"CBS_SIMPLE", 0x0001}, {"CBS_DROPDOWN", 0x0002}, {"CBS_DROPDOWNLIST", 0x0003},
    {"CBS_OWNERDRAWFIXED", 0x0010}, {"CBS_OWNERDRAWVARIABLE", 0x0020}, {"CBS_AUTOHSCROLL", 0x0040},
    {"CBS_OEMCONVERT", 0x0080}, {"CBS_SORT", 0x0100}, {"CBS_HASSTRINGS", 0x0200},
    {"CBS_NOINTEGRALHEIGHT", 0x0400}, {"CBS_DISABLENOSCROLL", 0x0800}, {"CBS_UPPERCASE", 0x2000},
    {"CBS_LOWERCASE", 0x4000},
    // List boxes.
    {"LBS_NOTIFY", 0x0001}, {"LBS_SORT", 0x0002}, {"LBS_NOREDRAW", 0x0004}, {"LBS_MULTIPLESEL", 0x0008},
    {"LBS_OWNERDRAWFIXED", 0x0010}, {"LBS_OWNERDRAWVARIABLE", 0x0020}, {"LBS_HASSTRINGS", 0x0040},
    {"LBS_USETABSTOPS", 0x0080}, {"LBS_NOINTEGRALHEIGHT", 0x0100}, {"LBS_MULTICOLUMN", 0x0200},
    {"LBS_WANTKEYBOARDINPUT", 0x0400}, {"LBS_EXTENDEDSEL", 0x0800}, {"LBS_DISABLENOSCROLL", 0x1000},
    {"LBS_NODATA", 0x2000}, {"LBS_NOSEL", 0x4000}, {"LBS_COMBOBOX", 0x8000}, {"LBS_STANDARD", 0x00A00003},
    // Scroll bars.
    {"SBS_HORZ", 0x0000}, {"SBS_VERT", 0x0001}, {"SBS_TOPALIGN", 0x0002}, {"SBS_LEFTALIGN", 0x0002},
    {"SBS_BOTTOMALIGN", 0x0004}, {"SBS_RIGHTALIGN", 0x0004}, {"SBS_SIZEBOX", 0x0008}, {"SBS_SIZEGRIP", 0x0010},
    // List views.
    {"LVS_ICON", 0x0000}, {"LVS_REPORT", 0x0001}, {"LVS_SMALLICON", 0x0002}, {"LVS_LIST", 0x0003},
    {"LVS_SINGLESEL", 0x0004}, {"LVS_SHOWSELALWAYS", 0x0008}, {"LVS_SORTASCENDING", 0x0010},
    {"LVS_SORTDESCENDING", 0x0020}, {"LVS_SHAREIMAGELISTS", 0x0040}, {"LVS_NOLABELWRAP", 0x0080},
    {"LVS_AUTOARRANGE", 0x0100}, {"LVS_EDITLABELS", 0x0200}, {"LVS_OWNERDRAWFIXED", 0x0400},
    {"LVS_ALIGNTOP", 0x0000}, {"LVS_ALIGNLEFT", 0x0800}, {"LVS_OWNERDATA", 0x1000}, {"LVS_NOSCROLL", 0x2000},
    {"LVS_NOCOLUMNHEADER", 0x4000}, {"LVS_NOSORTHEADER", 0x8000},
    // Tree views.
    {"TVS_HASBUTTONS", 0x0001}, {"TVS_HASLINES", 0x0002}, {"TVS_LINESATROOT", 0x0004}, {"TVS_EDITLABELS", 0x0008},
    {"TVS_DISABLEDRAGDROP", 0x0010}, {"TVS_SHOWSELALWAYS", 0x0020}, {"TVS_RTLREADING", 0x0040},
    {"TVS_NOTOOLTIPS", 0x0080}, {"TVS_CHECKBOXES", 0x0100}, {"TVS_TRACKSELECT", 0x0200},
    {"TVS_SINGLEEXPAND", 0x0400}, {"TVS_INFOTIP", 0x0800}, {"TVS_FULLROWSELECT", 0x1000},
    {"TVS_NOSCROLL", 0x2000}, {"TVS_NONEVENHEIGHT", 0x4000}, {"TVS_NOHSCROLL", 0x8000},
    // Track bars.
    {"TBS_AUTOTICKS", 0x0001}, {"TBS_VERT", 0x0002}, {"TBS_HORZ", 0x0000}, {"TBS_TOP", 0x0004},
    {"TBS_BOTTOM", 0x0000}, {"TBS_LEFT", 0x0004}, {"TBS_RIGHT", 0x0000}, {"TBS_BOTH", 0x0008},
    {"TBS_NOTICKS", 0x0010}, {"TBS_ENABLESELRANGE", 0x0020}, {"TBS_FIXEDLENGTH", 0x0040},
    {"TBS_NOTHUMB", 0x0080}, {"TBS_TOOLTIPS", 0x0100},
    // Up-down controls, progress bars, tab controls.
    {"UDS_WRAP", 0x0001}, {"UDS_SETBUDDYINT", 0x0002}, {"UDS_ALIGNRIGHT", 0x0004}, {"UDS_ALIGNLEFT", 0x0008},
    {"UDS_AUTOBUDDY", 0x0010}, {"UDS_ARROWKEYS", 0x0020}, {"UDS_HORZ", 0x0040}, {"UDS_NOTHOUSANDS", 0x0080},
    {"UDS_HOTTRACK", 0x0100}, {"PBS_SMOOTH", 0x0001}, {"PBS_VERTICAL", 0x0004},
    {"TCS_TABS", 0x0000}, {"TCS_SINGLELINE", 0x0000}, {"TCS_RIGHTJUSTIFY", 0x0000}, {"TCS_BOTTOM", 0x0002},
    {"TCS_MULTISELECT", 0x0004}, {"TCS_FLATBUTTONS", 0x0008}, {"TCS_FORCEICONLEFT", 0x0010},
    {"TCS_FORCELABELLEFT", 0x0020}, {"TCS_HOTTRACK", 0x0040}, {"TCS_VERTICAL", 0x0080}, {"TCS_BUTTONS", 0x0100},
    {"TCS_MULTILINE", 0x0200}, {"TCS_FIXEDWIDTH", 0x0400}, {"TCS_RAGGEDRIGHT", 0x0800},
    {"TCS_FOCUSONBUTTONDOWN", 0x1000}, {"TCS_OWNERDRAWFIXED", 0x2000}, {"TCS_TOOLTIPS", 0x4000},
    {"TCS_FOCUSNEVER", 0x8000},
    // Standard command ids.
    {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5}, {"IDYES", 6}, {"IDNO", 7},
    {"IDCLOSE", 8}, {"IDHELP", 9}, {"IDTRYAGAIN", 10}, {"IDCONTINUE", 11}, {"IDC_STATIC", -1},
    // Virtual keys of accelerator tables (letters and digits are their characters: "A", "0").
    {"VK_BACK", 0x08}, {"VK_TAB", 0x09}, {"VK_RETURN", 0x0D}, {"VK_ESCAPE", 0x1B}, {"VK_SPACE", 0x20},
    {"VK_PRIOR", 0x21}, {"VK_NEXT", 0x22}, {"VK_END", 0x23}, {"VK_HOME", 0x24}, {"VK_LEFT", 0x25},
    {"VK_UP", 0x26}, {"VK_RIGHT", 0x27}, {"VK_DOWN", 0x28}, {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E},
    {"VK_F1", 0x70}, {"VK_F2", 0x71}, {"VK_F3", 0x72}, {"VK_F4", 0x73}, {"VK_F5", 0x74}, {"VK_F6", 0x75},
    {"VK_F7", 0x76}, {"VK_F8", 0x77}, {"VK_F9", 0x78}, {"VK_F10", 0x79}, {"VK_F11", 0x7A}, {"VK_F12", 0x7B},
    {"VK_F13", 0x7C}, {"VK_F14", 0x7D}, {"VK_F15", 0x7E}, {"VK_F16", 0x7F}, {"VK_F17", 0x80}, {"VK_F18", 0x81},
    {"VK_F19", 0x82}, {"VK_F20", 0x83}, {"VK_F21", 0x84}, {"VK_F22", 0x85}, {"VK_F23", 0x86}, {"VK_F24", 0x87},
    // Languages (primary) and sub-languages.
    {"LANG_NEUTRAL", 0x00}, {"LANG_INVARIANT", 0x7F}, {"LANG_CZECH", 0x05}, {"LANG_GERMAN", 0x07},
    {"LANG_ENGLISH", 0x09}, {"LANG_SPANISH", 0x0A}, {"LANG_FRENCH", 0x0C}, {"LANG_HUNGARIAN", 0x0E},
    {"LANG_ITALIAN", 0x10}, {"LANG_DUTCH", 0x13}, {"LANG_POLISH", 0x15}, {"LANG_RUSSIAN", 0x19},
    {"LANG_CROATIAN", 0x1A}, {"LANG_SLOVAK", 0x1B}, {"LANG_SLOVENIAN", 0x24}, {"LANG_ROMANIAN", 0x18},
    {"SUBLANG_NEUTRAL", 0x00}, {"SUBLANG_DEFAULT", 0x01}, {"SUBLANG_SYS_DEFAULT", 0x02},
    {"SUBLANG_ENGLISH_US", 0x01}, {"SUBLANG_ENGLISH_UK", 0x02}, {"SUBLANG_GERMAN", 0x01},
    {"SUBLANG_GERMAN_SWISS", 0x02}, {"SUBLANG_GERMAN_AUSTRIAN", 0x03}, {"SUBLANG_CZECH_CZECH_REPUBLIC", 0x01},
    {"SUBLANG_SLOVAK_SLOVAKIA", 0x01}, {"SUBLANG_POLISH_POLAND", 0x01}, {"SUBLANG_FRENCH", 0x01},
};

// One row of kTexts: a symbol that stands for a string. The text is UTF-16 already because
// Token::str is, so it needs no decoding on the way into the macro.
struct Text {
    const char* name;
    const char16_t* value;
};

// These names share one macro table with kNumbers and are entered after them, so a name put in
// both tables would end up as the text. The values are the window class names themselves, without
// quotes: WC_LISTVIEW gives the string SysListView32.
const Text kTexts[] = {
    {"WC_BUTTON", u"Button"}, {"WC_EDIT", u"Edit"}, {"WC_STATIC", u"Static"}, {"WC_LISTBOX", u"ListBox"},
    {"WC_SCROLLBAR", u"ScrollBar"}, {"WC_COMBOBOX", u"ComboBox"}, {"WC_LISTVIEW", u"SysListView32"},
    {"WC_TREEVIEW", u"SysTreeView32"}, {"WC_TABCONTROL", u"SysTabControl32"}, {"WC_HEADER", u"SysHeader32"},
    {"TRACKBAR_CLASS", u"msctls_trackbar32"}, {"UPDOWN_CLASS", u"msctls_updown32"},
    {"PROGRESS_CLASS", u"msctls_progress32"}, {"HOTKEY_CLASS", u"msctls_hotkey32"},
    {"DATETIMEPICK_CLASS", u"SysDateTimePick32"}, {"MONTHCAL_CLASS", u"SysMonthCal32"},
    {"WC_IPADDRESS", u"SysIPAddress32"}, {"WC_LINK", u"SysLink"}, {"ANIMATE_CLASS", u"SysAnimate32"},
};

}  // namespace

// Turns each row of the two tables into an object-like macro, held in the same Macro form as the
// symbols a script defines. An entry of the same name already in `macros` is replaced and other
// entries stay, so a definition meant to override a built-in symbol must be entered after this
// call. A second call gives the same entries again and undoes such overrides.
void addBuiltinSymbols(Macros& macros)
{
    for (const Number& n : kNumbers) {
        Token t;
        t.kind = Tok::Number;
        t.value = n.value;
        // No file defines these symbols, so the position holds this label instead; an Error built
        // from the token's position then still has a file name to show.
        t.pos.file = "<built-in>";
        Macro m;
        // The number token made here holds the magnitude and the sign is a token of its own, so
        // IDC_STATIC becomes the four tokens ( - 1 ). The parentheses matter where a value follows
        // another with no comma between: after a 5, a bare - 1 would carry the expression on to 4,
        // while an opening parenthesis cannot continue it.
        if (n.value < 0) {
            // As a header writes it: (-1).
            Token open, minus, close;
            // The three tokens differ only in their text, which is what tells one Punct token from
            // another.
            open.kind = minus.kind = close.kind = Tok::Punct;
            open.text = "(";
            minus.text = "-";
            close.text = ")";
            // Replaces the value set above, so -1 is stored as 1. Negating is exact for any row
            // but the smallest 64-bit integer, which the table must therefore not hold.
            t.value = -n.value;
            // Token order is the order of the expansion. t is copied in, so its value must be
            // final by now.
            m.body = {open, minus, t, close};
        } else {
            // One token needs no parentheses, since nothing around it can split it. Zero takes
            // this path too, as WS_OVERLAPPED does.
            m.body = {t};
        }
        // The subscript creates the entry or overwrites the one there. m.functionLike keeps its
        // default of false, so the name expands with no argument list after it.
        macros[n.name] = m;
    }
    for (const Text& s : kTexts) {
        Token t;
        t.kind = Tok::String;
        // Copies the characters up to the terminator, so the value must not be null. wide stays
        // false although the text is UTF-16: that field records an L prefix in a script, and there
        // is none here.
        t.str = s.value;
        t.pos.file = "<built-in>";
        // The inner braces make a body of one token; false marks the macro as not function-like.
        // Both are given by position, so the order of Macro's fields matters here.
        macros[s.name] = Macro{{t}, false};
    }
}

}  // namespace rc
