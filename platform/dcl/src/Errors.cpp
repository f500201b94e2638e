/*
 * Reports engine failures either as an exception for the calling code or as a message box for the
 * user. Raise pairs a code with its fixed text and throws. The Show methods differ in where the
 * text comes from and which caption string they name; they all end in show, which waits until the
 * user closes the box.
 */
#include "Errors.h"

#include "DclText.h"
#include "win/msgbox.h"

// Codes 10 and 13 share one text, and a code without a case, such as 2, gets "Unknown Exception",
// so the result is never null. The texts are literals and need no freeing.
const char* CExceptionManager::textOf(int32_t code)
{
    switch (code) {
    case 0: return "Exception : Memory allocation failed";
    case 1: return "Exception : List Insertion failed";
    case 3: return "Exception : DCL File not found";
    case 4: return "Exception : Error in DCL File";
    case 5: return "There was an EXCEPTION  during initialization of parser class";
    case 6: return "There was an EXCEPTION during initialization of primitves/base tiles";
    case 7: return "There was an EXCEPTION during loading of DCL file";
    case 8: return "There was an EXCEPTION during reinitialization of nondefined nodes";
    case 9: return "There was an EXCEPTION during unloading of DCL file";
    case 10:
    case 13: return "There was an EXCEPTION during semantic audits of DCL file";
    case 11: return "There was an EXCEPTION during error logging for  errors in DCL file";
    case 12: return "There was an EXCEPTION during tracing circular reference in DCL file";
    case 14: return "There was an EXCEPTION during validation of atributes in DCL file";
    case 15: return "There was an EXCEPTION during error string generation of DCL file";
    default: return "Unknown Exception";
    }
}

void CExceptionManager::Raise(int32_t code) { throw CExceptionManager(code, textOf(code)); }

ErrorMessage::ErrorMessage() : CDialog(138u) {}

void ErrorMessage::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, 1009, m_message); }

void ErrorMessage::show(const std::string& message, uint32_t caption)
{
    // The text is converted and kept in the member that DoDataExchange ties to control 1009.
    m_message = CString(dcl::fromAnsi(message).c_str());
    const std::u16string title = dcl::fromAnsi(dcl::loadString(caption));
    MessageBoxW(nullptr, m_message.GetString(), title.c_str(), MB_TOPMOST | MB_SETFOREGROUND | MB_ICONERROR);
}

int ErrorMessage::ShowText(const std::string& message)
{
    show(message, dclstr::Caption);
    return 1;
}

int ErrorMessage::ShowString(uint32_t id)
{
    bool found = false;
    // The flag, not an empty text, decides whether the fallback is shown.
    std::string text = dcl::loadString(id, &found);
    show(found ? text : std::string("Load string failed"), dclstr::Caption);
    return 1;
}

int32_t ErrorMessage::ShowSyntaxMessage(const std::string& message)
{
    show(message, dclstr::SyntaxCaption);
    return DCL_OK;
}
