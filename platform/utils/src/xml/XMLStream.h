// The scanner and writer of an XML document (inside OrvaUtils.dll only).
#pragma once

#include <map>

#include "OrvaXML.h"
#include "XMLEncoding.h"

class XMLStream {
public:
    enum Token { kText = 0, kQuoted = 1, kSkipped = 2, kEndTag = 3, kStartTag = 4, kTagEnd = 5, kEmptyEnd = 6,
                 kAttribute = 7, kEndOfFile = 8, kLexicalError = 9 };

    XMLStream() = default;
    XMLStream(const XMLStream&) = delete;
    XMLStream& operator=(const XMLStream&) = delete;
    virtual ~XMLStream();

    // The next token; its text (character data, a name) in text, an attribute's value in m_attrValue.
    Token nextToken(OrvaXMLString& text);
    void setEncoder(Encoding* encoder);
    // Records a message: the error code becomes 1.
    void error(const OrvaXMLString& message);
    // Writes text through the encoder; escape 0 as it stands, 1 as character data, 2 as an attribute value.
    bool put(const std::u16string& text, int escape);

    Encoding* m_encoder = nullptr;  // owned
    bool m_inTag = false;
    OrvaXMLString m_attrValue;
    OrvaXMLString m_errorText;
    int32_t m_errorCode = 0;
    const std::map<OrvaXMLString, OrvaXMLString>* m_entities = nullptr;

private:
    int get();
    void unget(int c);
    void skipSpace();
    // Up to one of the stop characters or '<' (put back), expanding entity references; false on a bad one.
    bool readUpTo(const char16_t* stops, std::u16string& out);
    Token markup(OrvaXMLString& text);
    Token attribute(OrvaXMLString& text);
};
