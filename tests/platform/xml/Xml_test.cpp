/*
 * Parses short literal documents and looks entries up by slash-separated path, then feeds the
 * parser input it must refuse. A refused Parse returns false, leaves its reason in error() and
 * empties the document, so a later lookup gives an element that tests false. XmlLimits bounds the
 * byte size and the nesting depth, and the last test checks both right at the boundary.
 */
#include "platform/xml/Xml.h"

#include <gtest/gtest.h>

#include <string>

namespace ts::test {
namespace {

TEST(XmlDocument, FindsTheEntryByPathAndUnescapesAttributes) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse(R"(<?xml version="1.0"?>
<tarvol>
  <g7 linkto="https://seven.example/"/>
  <other><g12 linkto="nested, not a direct child"/></other>
  <g12 linkto="https://twelve.example/?a=1&amp;b=&quot;2&quot;" ratetext="Rate &lt;us&gt;"/>
  <g12 linkto="second g12, never read"/>
</tarvol>)"))
      << doc.error();
  // The path names the root first and then direct children, and the first match in document order
  // wins. The g12 inside <other> comes earlier in the text and another sibling comes later, yet
  // neither may be returned.
  XmlElement e = doc.SelectSingleNode("tarvol/g12");
  ASSERT_TRUE(e);
  EXPECT_EQ(e.Attribute("linkto").value(), "https://twelve.example/?a=1&b=\"2\"");
  EXPECT_EQ(e.Attribute("ratetext").value(), "Rate <us>");
  EXPECT_FALSE(e.Attribute("imagep").has_value());
  EXPECT_EQ(doc.SelectSingleNode("tarvol/g7").Attribute("linkto").value(), "https://seven.example/");
  EXPECT_FALSE(doc.SelectSingleNode("tarvol/g1"));
  EXPECT_FALSE(doc.SelectSingleNode("feed/g12"));  // the root must be tarvol
  EXPECT_FALSE(doc.SelectSingleNode("g12"));
}

TEST(XmlDocument, AnEmptyAttributeIsPresent) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse(R"(<tarvol><g1 unlockmode=""/></tarvol>)"));
  auto v = doc.SelectSingleNode("tarvol/g1").Attribute("unlockmode");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(*v, "");
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * n);
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(XmlDocument, RefusesHostileAndBrokenDocumentsAndStaysEmpty) {
  const std::string laughs =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n"
      " <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
      " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n]>\n"
      "<tarvol><g12 ratetext=\"&lol3;\"/></tarvol>";
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE t [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"
      "<tarvol><g12 linkto=\"&xxe;\"/></tarvol>";
  struct Case {
    const char* what;
    std::string text;
    // Only a fragment of the message, searched for with find, so the wording around it may vary.
    const char* error;
  } cases[] = {
      {"billion laughs", laughs, "document type declaration refused at line 2"},
      {"external entity", external, "document type declaration refused"},
      {"deep nesting", "<tarvol>" + Repeat("<a>", 200000) + Repeat("</a>", 200000) + "</tarvol>", "nested deeper"},
      {"unclosed nesting", "<tarvol>" + Repeat("<a>", 200000), "not well-formed"},
      {"html error page", "<html><body><h1>502 Bad Gateway</h1><hr></body></html>", "not well-formed"},
      {"plain text", "Service Unavailable", "No document element"},
      {"empty", "", "No document element"},
      {"truncated", "<tarvol><g12 linkto=\"https://x", "not well-formed"},
      {"two roots", "<tarvol/><tarvol/>", "not well-formed"},
  };
  // The deep nesting case is 8 + 600,000 + 800,000 + 9 = 1,400,017 bytes, well below the 4,194,304
  // set here.
  XmlLimits limits;
  limits.maxBytes = 4 << 20;  // let the deep documents reach the depth check
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XmlDocument doc;
    // Loading a good document first makes the empty() and lookup checks below prove that a failed
    // Parse discards the old content.
    ASSERT_TRUE(doc.Parse("<tarvol><g12 linkto=\"old\"/></tarvol>"));
    EXPECT_FALSE(doc.Parse(c.text, limits));
    EXPECT_NE(doc.error().find(c.error), std::string::npos) << doc.error();
    EXPECT_TRUE(doc.empty());
    EXPECT_FALSE(doc.SelectSingleNode("tarvol/g12"));
  }
}

TEST(XmlDocument, SizeAndDepthLimitsHoldAtTheirEdges) {
  XmlLimits limits;
  limits.maxBytes = 64;
  limits.maxDepth = 3;
  XmlDocument doc;
  // The root counts as a level: tarvol, a and b make exactly 3, and the c in the next document
  // makes 4.
  EXPECT_TRUE(doc.Parse("<tarvol><a><b/></a></tarvol>", limits)) << doc.error();
  EXPECT_FALSE(doc.Parse("<tarvol><a><b><c/></b></a></tarvol>", limits));
  EXPECT_NE(doc.error().find("deeper than 3"), std::string::npos);
  // Siblings do not add up to depth.
  EXPECT_TRUE(doc.Parse("<tarvol><a/><a/><a><b/></a><a/></tarvol>", limits)) << doc.error();
  // The two tags take 8 + 9 = 17 bytes, so 47 spaces bring the text to exactly 64. That size is
  // still accepted; one more space makes 65 and is refused.
  const std::string exact = "<tarvol>" + std::string(64 - 17, ' ') + "</tarvol>";
  ASSERT_EQ(exact.size(), 64u);
  EXPECT_TRUE(doc.Parse(exact, limits)) << doc.error();
  EXPECT_FALSE(doc.Parse(exact + " ", limits));
  EXPECT_NE(doc.error().find("65 bytes is larger than the 64-byte limit"), std::string::npos) << doc.error();
}

}  // namespace
}  // namespace ts::test
