// How the engine reports: message boxes to the user (ErrorMessage) and the engine exception to its own
// callers (CExceptionManager), which every export turns into -5001.
#pragma once

#include <cstdint>
#include <string>

#include "ui/afx.h"

// String numbers of the resource library that more than one part of the engine uses.
namespace dclstr {
constexpr uint32_t SyntaxCaption = 61204;  // caption of the lexical and syntax error boxes
constexpr uint32_t Caption = 61224;        // caption of every other box
}  // namespace dclstr

// The engine exception: a code and the text of its code. Thrown by value and caught by reference, so
// no catcher can forget to free it.
class CExceptionManager {
public:
    CExceptionManager(int32_t code, std::string message) : m_code(code), m_message(std::move(message)) {}
    virtual ~CExceptionManager() = default;
    int32_t code() const { return m_code; }
    const std::string& message() const { return m_message; }

    // The text of an engine exception code, exactly as callers and logs know it.
    static const char* textOf(int32_t code);
    // Throws the exception of the code.
    [[noreturn]] static void Raise(int32_t code);

private:
    int32_t m_code;
    std::string m_message;
};

// Carries a message to the message box; the dialog of template 138 itself is never shown.
class ErrorMessage : public CDialog {
public:
    ErrorMessage();
    // The message in a box with no owner, caption string 61224, topmost, brought forward, error icon.
    int ShowText(const std::string& message);
    // The same with the text of string `id`, or "Load string failed" when the library lacks it.
    int ShowString(uint32_t id);
    // The same box with caption string 61204, for the lexer's and the grammar's reports; answers 5100.
    int32_t ShowSyntaxMessage(const std::string& message);

    CString m_message;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    void show(const std::string& message, uint32_t caption);
};
