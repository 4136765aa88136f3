#include "formats/xml_document.hpp"

#include <gtest/gtest.h>

#include "core/conversion_error.hpp"
#include "support/test_support.hpp"

namespace ketrova {
namespace {

TEST(XmlDocument, KeepsNamesAttributesTextAndOrder) {
    test::TempDir dir;
    std::string path = dir.Write("g.xml",
                                 "<?xml version=\"1.0\"?>\n"
                                 "<Granule id=\"7\">\n"
                                 "  <Point><Lon> 10.5 </Lon><Lat>-3</Lat></Point>\n"
                                 "  <Point><Lon>11</Lon><Lat>-4</Lat></Point>\n"
                                 "  <Name>a &amp; b</Name>\n"
                                 "</Granule>\n");
    XmlElement root = ReadXmlDocument(path);
    EXPECT_EQ(root.name, "Granule");
    EXPECT_EQ(root.Attribute("id"), "7");
    EXPECT_EQ(root.Attribute("none"), "");
    auto lons = root.Descendants("Lon");
    ASSERT_EQ(lons.size(), 2u);
    EXPECT_EQ(lons[0]->text, "10.5");
    EXPECT_EQ(lons[1]->text, "11");
    EXPECT_EQ(lons[1]->line, 4);
    ASSERT_NE(root.Child("Name"), nullptr);
    EXPECT_EQ(root.Child("Name")->text, "a & b");
    EXPECT_EQ(root.Child("Missing"), nullptr);
}

TEST(XmlDocument, MalformedOrMissingIsAnErrorWithItsLine) {
    test::TempDir dir;
    struct {
        const char* bytes;
        std::int64_t line;
    } cases[] = {{"<a>\n<b>\n</a>\n", 3}, {"", 1}, {"<a>\n", 2}, {"text only\n", 1}};
    for (const auto& c : cases) {
        std::string path = dir.Write("bad.xml", c.bytes);
        try {
            ReadXmlDocument(path);
            ADD_FAILURE() << "accepted: " << c.bytes;
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.File(), path);
            EXPECT_EQ(error.Line(), c.line) << c.bytes;
            EXPECT_NE(error.Description().find("malformed XML"), std::string::npos);
        }
    }
    EXPECT_THROW(ReadXmlDocument(dir.File("missing.xml")), ConversionError);
}

}  // namespace
}  // namespace ketrova
