/*
 * Loads expat when Xml() is first called and shares one function table with all callers. A library
 * that cannot be opened leaves the members null, and the stored failure text makes Get return null
 * in place of the table.
 */
#include "system/xml_library.hpp"

#include "system/shared_library.hpp"

namespace ketrova {

namespace {

LibraryBinding<XmlLibrary> Load() {
    // expat's soname has been .1 since its first release.
    static SharedLibrary handle("libexpat.so.1", "expat");
    LibraryBinding<XmlLibrary> binding;
    XmlLibrary& x = binding.table;
    // Once the library is open, binding goes on past a missing function, and the text names the
    // first one missing.
    handle.Bind("XML_ParserCreate", x.ParserCreate);
    handle.Bind("XML_ParserFree", x.ParserFree);
    handle.Bind("XML_SetUserData", x.SetUserData);
    handle.Bind("XML_SetElementHandler", x.SetElementHandler);
    handle.Bind("XML_SetCharacterDataHandler", x.SetCharacterDataHandler);
    handle.Bind("XML_Parse", x.Parse);
    handle.Bind("XML_GetErrorCode", x.GetErrorCode);
    handle.Bind("XML_ErrorString", x.ErrorString);
    handle.Bind("XML_GetCurrentLineNumber", x.GetCurrentLineNumber);
    handle.Bind("XML_StopParser", x.StopParser);
    binding.failure = handle.Failure();
    return binding;
}

}  // namespace

const XmlLibrary* Xml(std::string* reason) {
    // A function-local static is initialised once, even if several threads make the first call
    // together.
    static const LibraryBinding<XmlLibrary> binding = Load();
    return binding.Get(reason);
}

}  // namespace ketrova
