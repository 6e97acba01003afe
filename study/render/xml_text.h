// xml_text.h: any bytes made fit to stand as text in an XML 1.0 document
// (the SVG pictures, the graders' JUnit report).
#pragma once

#include <string>

namespace study {

// Characters that XML reserves, as entities; bytes that XML 1.0 cannot carry
// at all, even as references (control characters other than tab and line
// ends, and bytes that are not valid UTF-8), as "?".
std::string xml_escaped(const std::string& text);

}  // namespace study
