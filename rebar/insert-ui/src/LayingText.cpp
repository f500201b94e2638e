#include "LayingText.h"

#include "EditControls.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

CString LengthText(double value, int precision)
{
    UnitsAndInputs units;
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, value, precision);
    return CString(buffer);
}

CString CountText(double value) { return CString(win::format(u"%.0f", value).c_str()); }

double TextNumber(const CString& text) { return win::toDouble(text.GetString()); }

double StoredLength(const CString& text)
{
    UnitsAndInputs units;
    double value = 0;
    units.rozmerProUlozeni(text.GetString(), &value);
    return value;
}

bool EnterInEdit(MSG* msg, HWND dialog, const std::function<bool(int)>& commit)
{
    if (msg->message != kMsgEditEnter || ::GetParent(msg->hwnd) != dialog) return false;
    if (!commit(::GetDlgCtrlID(msg->hwnd))) return false;
    if (::IsWindow(msg->hwnd)) {
        ::SendMessageW(msg->hwnd, EM_SETSEL, 0, -1);
        ::SendMessageW(msg->hwnd, EM_SCROLLCARET, 0, 0);
    }
    return true;
}
