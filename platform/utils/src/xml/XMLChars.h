// White space of the XML library: space, tab, newline, vertical tab, form feed and carriage return.
#pragma once

inline bool isXmlSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
