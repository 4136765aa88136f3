#pragma once

#include <expat.h>

#include <string>

namespace ketrova {

// The expat functions that the XML readers call, bound on first use: only
// the metadata readers parse XML, and the others need not load it.
struct XmlLibrary {
    decltype(&XML_ParserCreate) ParserCreate = nullptr;
    decltype(&XML_ParserFree) ParserFree = nullptr;
    decltype(&XML_SetUserData) SetUserData = nullptr;
    decltype(&XML_SetElementHandler) SetElementHandler = nullptr;
    decltype(&XML_SetCharacterDataHandler) SetCharacterDataHandler = nullptr;
    decltype(&XML_Parse) Parse = nullptr;
    decltype(&XML_GetErrorCode) GetErrorCode = nullptr;
    decltype(&XML_ErrorString) ErrorString = nullptr;
    decltype(&XML_GetCurrentLineNumber) GetCurrentLineNumber = nullptr;
    decltype(&XML_StopParser) StopParser = nullptr;
};

// Null when expat cannot be loaded; `reason` then says why.
const XmlLibrary* Xml(std::string* reason = nullptr);

}  // namespace ketrova
