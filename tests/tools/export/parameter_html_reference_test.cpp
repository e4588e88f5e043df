// The HTML reference document of the export tests' drive, read back by libxml2's HTML parser.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <memory>
#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "data/variables/dir_item.h"
#include "data/variables/variable_service.h"
#include "device/devices/device_manager.h"
#include "tests/tools/export/export_drive_fixture.h"
#include "tools/export/parameter_tree_print.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// A parsed HTML document and the texts of the elements an XPath expression selects.
class ParsedHtml {
 public:
  // The parser is told the charset that the document's own meta element names. libxml2 keeps texts
  // as UTF-8, so the tests expect a non-breaking space as the bytes C2 A0.
  explicit ParsedHtml(const std::string& html)
      : document_(htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr,
                                 "windows-1252", HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING),
                  xmlFreeDoc) {}

  Strings Texts(const char* xpath) const {
    Strings texts;
    // Declared before found, so the context is freed after the result that was evaluated in it.
    const std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContextPtr)> context(
        xmlXPathNewContext(document_.get()), xmlXPathFreeContext);
    const std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObjectPtr)> found(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), context.get()),
        xmlXPathFreeObject);
    // An invalid expression and one that selects nothing both give an empty list.
    if (!found || !found->nodesetval) return texts;
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
      // The content is a new string that joins the texts of nested elements; it belongs to the
      // caller and goes back through xmlFree.
      xmlChar* text = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
      texts.emplace_back(reinterpret_cast<const char*>(text));
      xmlFree(text);
    }
    return texts;
  }
  // Compares the whole text of an element, so trailing non-breaking spaces have to be part of the
  // expected text.
  bool Has(const char* xpath, const std::string& text) const {
    for (const std::string& found : Texts(xpath)) {
      if (found == text) return true;
    }
    return false;
  }

 private:
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> document_;
};

class ParameterHtmlReferenceTest : public test::ExportDriveFixture {
 protected:
  // The reference that a DEVELOPER's job writes for the parts.
  std::string Reference(const TParameterService& parameters, uint32_t parts) {
    TParameterTreePrint print(MainForm->System().DeviceManager());
    print.DeviceName = parameters.Device().Name();
    print.ReadMask = 48;
    // The parts are bits: 15 asks for all four, 8 for one of them and 0 for none.
    print.TreeFlags = parts;
    print.FileName = run_.UserFile("reference.htm");
    EXPECT_TRUE(print.Start(TParameterTreePrint::pmHtmlReference));
    // The job goes on in the message loop after Start. The loop runs until the state is back at 0,
    // because print must outlive its job and the file is complete only then.
    RunUntil([&print] { return print.State() == 0; });
    return ReadFile(print.FileName);
  }
};

TEST_F(ParameterHtmlReferenceTest, TheReferenceOfEveryPartMatchesItsGoldenFile) {
  WithDrive([this](TParameterService& parameters, TVariableService& variables) {
    // Added before the job starts, so the golden file is compared for a tree that holds a
    // user-defined variable.
    variables.GetDirItem(0).AddVarItem("", "Mine", vkUserDefined, -1, "UInt16");
    EXPECT_EQ(Reference(parameters, 15), ReadFile(GoldenFile("reference.htm")));
  });
}

TEST_F(ParameterHtmlReferenceTest, SectionsTellAccessPathScalingAndStringlets) {
  WithDrive([this](TParameterService& parameters, TVariableService&) {
    const std::string html = Reference(parameters, 15);
    const ParsedHtml parsed(html);
    // The low four bits name the accesses: 0005h gives the two reads, 000Ah the two writes and
    // 010Fh all four, with 0100h adding Live. A word of 0 has no list in brackets.
    for (const char* access : {"010Fh (Read RAM, Read ROM, Write RAM, Write ROM, Live)",
                               "000Ah (Write RAM, Write ROM, Non-Live)",
                               "0005h (Read RAM, Read ROM)", "0000h"}) {
      EXPECT_TRUE(parsed.Has("//td", std::string(access) + "\xC2\xA0")) << access;
    }
    // Searched in the raw text, as parsing would drop the tags and line breaks. Each level of the
    // path is indented by two more blanks: two for Motor, four for Config, six for Speed.
    EXPECT_NE(html.find("<td width=75%>Parameters<BR>&#160 &#160 Motor<BR>&#160 &#160 &#160 "
                        "&#160 Config<BR>&#160 &#160 &#160 &#160 &#160 &#160 <b>Speed</b> "
                        "<br>&#160</td>"),
              std::string::npos);
    // One value in three forms: -100 C scaled, -1000 raw and FC18h as a 16-bit word, since 65536 -
    // 1000 = 64536.
    EXPECT_NE(html.find("<td VALIGN=\"TOP\">Offset</td>\r\n<td VALIGN=\"TOP\">-100 C</td>\r\n"
                        "<td VALIGN=\"TOP\">-1000</td>\r\n<td VALIGN=\"TOP\">FC18h</td>"),
              std::string::npos);
    EXPECT_TRUE(parsed.Has("//td", "0101h .. 0103h \xC2\xA0"));
    EXPECT_EQ(html.find("Parameter FFFFh"), std::string::npos);
  });
}

TEST_F(ParameterHtmlReferenceTest, EachSectionFollowsTheHeadingOfItsPart) {
  WithDrive([this](TParameterService& parameters, TVariableService&) {
    const ParsedHtml parsed(Reference(parameters, 15));
    // The union gives both heading levels in document order, so the last part heading seen is the
    // one a section stands under.
    const Strings headings = parsed.Texts("//h2|//h3");
    std::string part;
    for (const std::string& heading : headings) {
      if (heading.starts_with("Parameters of ") || heading.starts_with("Variables of ")) {
        part = heading;
        continue;
      }
      // Takes the number after the first blank; stoi stops at the "h", so "Parameter 2000h" gives
      // 8192.
      const int32_t upid = std::stoi(heading.substr(heading.find(' ') + 1), nullptr, 16);
      // The ranges are 1000h wide and start at their lower bound: 0FFFh is still Basic OS, 1000h
      // already Motion, and 2000h belongs to the Interface Layer.
      const char* expected = upid < 0x1000   ? "Basic OS:"
                             : upid < 0x2000 ? "Motion:"
                             : upid < 0x3000 ? "Interface Layer:"
                                             : "Application Layer:";
      EXPECT_TRUE(part.ends_with(expected)) << heading << " under " << part;
      // Both sides are booleans: a variable has to stand under a Variables heading and a parameter
      // under a Parameters one.
      EXPECT_EQ(part.starts_with("Variables"), heading.starts_with("Variable ")) << heading;
    }
    EXPECT_EQ(headings.front(), "Parameters of Basic OS:");
    // The loop would also pass if sections were left out, so their number is checked as well.
    EXPECT_EQ(parsed.Texts("//h3").size(), 22u);
  });
}

TEST_F(ParameterHtmlReferenceTest, AFourthGenerationDriveNumbersStringletsFromTheStringsUPID) {
  // Has to come before WithDrive, whose login starts the exchange with the drive.
  UseProtocolVersion(0x40);
  WithDrive([this](TParameterService& parameters, TVariableService&) {
    const std::string html = Reference(parameters, 15);
    const size_t section = html.find("<h3>Parameter 2000h</h3>");
    // Without the heading substr would throw; the assertion leaves only this lambda.
    ASSERT_NE(section, std::string::npos);
    // Starting 4 characters on skips this section's own "<h3>". If no other section follows, find
    // gives npos, and the difference is still large enough for substr to run to the end.
    const ParsedHtml parsed(html.substr(section, html.find("<h3>", section + 4) - section));
    // Only the stringlet table has rows of four cells here; its first row is the heading, and the
    // numbers begin with the parameter's own 2000h.
    EXPECT_EQ(parsed.Texts("//tr[count(td)=4]/td[1]"),
              (Strings{"Stringlet UPID", "2000h", "2001h"}));
  });
}

TEST_F(ParameterHtmlReferenceTest, TextsOfTheDriveStayText) {
  WithDrive([this](TParameterService& parameters, TVariableService&) {
    // Written without escaping, these texts would be parsed as a link and a script element.
    // Escaped, they come back from the parser as the plain characters the drive holds.
    const ParsedHtml parsed(Reference(parameters, 8));
    EXPECT_TRUE(parsed.Texts("//a").empty());
    EXPECT_TRUE(parsed.Texts("//script").empty());
    EXPECT_TRUE(parsed.Has("//b", "<a href=\"x\">"));
    EXPECT_TRUE(parsed.Has("//td", "<script>alert(1)</script> & more\xC2\xA0"));
  });
}

TEST_F(ParameterHtmlReferenceTest, WithoutPartsOnlyTheFrameIsWritten) {
  WithDrive([this](TParameterService& parameters, TVariableService&) {
    // Compared as a whole, so the line ends and the absence of any part heading are checked too.
    EXPECT_EQ(Reference(parameters, 0),
              "<html>\r\n<head>\r\n<meta HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
              "charset=windows-1252\">\r\n<title>Parameter and Variable Object Reference "
              "Documentation</title>\r\n</head>\r\n<body>\r\n\r\n<p><h1>Parameter and Variable "
              "Object Reference Documentation</h1></p>\r\n</body>\r\n</html>\r\n");
  });
}

}  // namespace
}  // namespace tav
