// The exceptions thrown inside one rebar module. They carry a text number of group 12 of the text
// database and, optionally, where they were raised; report() shows them in an error box. They never
// cross a module boundary: exported functions return codes.
#pragma once

#include <cstdint>
#include <string>

class YlTzException {
public:
    // A text number of 0 is stored as 1001, the generic message. The texts are not copied: callers pass
    // literals or null, which must outlive the exception and its copies.
    YlTzException(const char16_t* sourceFile = nullptr, int line = 0, const char16_t* extraText1 = nullptr,
                  const char16_t* extraText2 = nullptr, int textId = 0);
    YlTzException(const YlTzException&) = default;
    YlTzException& operator=(const YlTzException&) = default;
    virtual ~YlTzException();

    // Shows the box (error icon, OK) and waits for it; may be called any number of times.
    void report() const;
    // The box's text and caption as report() composes them.
    std::u16string messageText() const;
    std::u16string captionText() const;

    int textId() const { return m_textId; }
    const char16_t* sourceFile() const { return m_sourceFile; }
    const char16_t* lineText() const { return m_line; }
    const char16_t* extraText1() const { return m_extraText1; }
    const char16_t* extraText2() const { return m_extraText2; }

private:
    int m_textId;
    const char16_t* m_sourceFile;
    char16_t m_line[10];  // decimal, terminated; longer numbers are cut to 9 characters
    const char16_t* m_extraText1;
    const char16_t* m_extraText2;
};

// Thrown by the reinforcement code so that its handlers can tell its errors apart.
class YlRcException : public YlTzException {
public:
    using YlTzException::YlTzException;
    YlRcException(const YlRcException&) = default;
    YlRcException& operator=(const YlRcException&) = default;
    ~YlRcException() override;
};
