/*
 * Parses XML text into a pugixml tree and answers path and attribute lookups on it. Parse runs its
 * checks in order of cost: size, a text search for a doctype, pugixml's own parse, the root count,
 * then nesting depth. A failure at any of them leaves an empty tree and a message in error_.
 * SelectSingleNode then hands out elements that point into the tree the document owns.
 */
#include "platform/xml/Xml.h"

#include <pugixml.hpp>

namespace ts {

namespace {

// "line L, column C" of a byte offset, for messages.
std::string Where(std::string_view text, size_t offset) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Deepest element nesting, walked with parent links (a recursive walk would
// let a hostile document choose the stack depth).
int MaxDepth(const pugi::xml_node& doc, int stopAbove) {
  int depth = 0, deepest = 0;
  pugi::xml_node n = doc.first_child();
  while (n) {
    if (n.type() == pugi::node_element) {
      ++depth;
      if (depth > deepest) deepest = depth;
      // Stops at the first element past the limit, so the result is exact only up to stopAbove;
      // beyond that it is stopAbove + 1.
      if (deepest > stopAbove) return deepest;
      if (n.first_child()) {
        n = n.first_child();
        continue;
      }
      --depth;
    }
    // Climbs until a node has a next sibling, undoing the depth of each element it leaves.
    // Reaching the document node means the whole tree has been walked.
    while (n && !n.next_sibling()) {
      n = n.parent();
      if (!n || n == doc) return deepest;
      if (n.type() == pugi::node_element) --depth;
    }
    if (n) n = n.next_sibling();
  }
  return deepest;
}

}  // namespace

struct XmlDocument::Impl {
  pugi::xml_document doc;
};

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
// Defaulted here rather than in the header because unique_ptr needs the complete Impl to destroy
// it.
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::empty() const { return !impl_ || !impl_->doc.first_child(); }

bool XmlDocument::Parse(std::string_view text, const XmlLimits& limits) {
  // A moved-from document has no Impl; this makes it usable again.
  if (!impl_) impl_ = std::make_unique<Impl>();
  impl_->doc.reset();
  error_.clear();
  if (text.size() > limits.maxBytes) {
    error_ = "document of " + std::to_string(text.size()) + " bytes is larger than the " +
             std::to_string(limits.maxBytes) + "-byte limit";
    return false;
  }
  // Downloaded data never needs a DTD, and one is how entity bombs and external
  // entities get in: refuse it before the parser sees it.
  if (size_t at = text.find("<!DOCTYPE"); at != std::string_view::npos) {
    error_ = "document type declaration refused at " + Where(text, at);
    return false;
  }
  // No parse_doctype, no parse_pi / comments kept: only elements, attributes and text.
  const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
  pugi::xml_parse_result r = impl_->doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!r) {
    error_ =
        std::string("not well-formed XML: ") + r.description() + " at " + Where(text, static_cast<size_t>(r.offset));
    // pugixml keeps what it had parsed before the error, so the partial tree has to be dropped.
    impl_->doc.reset();
    return false;
  }
  int roots = 0;
  for (pugi::xml_node n = impl_->doc.first_child(); n; n = n.next_sibling()) roots += n.type() == pugi::node_element;
  // pugixml accepts several top-level elements, so the single root is checked here.
  if (roots != 1) {
    error_ = roots == 0 ? "no root element" : "not well-formed XML: more than one root element";
    impl_->doc.reset();
    return false;
  }
  if (int d = MaxDepth(impl_->doc, limits.maxDepth); d > limits.maxDepth) {
    error_ = "elements nested deeper than " + std::to_string(limits.maxDepth) + " levels";
    impl_->doc.reset();
    return false;
  }
  return true;
}

XmlElement XmlDocument::SelectSingleNode(std::string_view path) const {
  if (!impl_) return {};
  pugi::xml_node n = impl_->doc;
  // "a/b" takes the first a, then its first b, without trying a later a. A leading or doubled
  // slash gives an empty step and finds nothing, while one trailing slash is ignored.
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string step(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (step.empty()) return {};
    n = n.child(step.c_str());
    if (!n) return {};
  }
  // An empty path skips the loop and leaves n at the document node, which is not an element.
  if (n.type() != pugi::node_element) return {};
  return XmlElement(n.internal_object());
}

std::string XmlElement::name() const { return node_ ? pugi::xml_node(node_).name() : ""; }

std::optional<std::string> XmlElement::Attribute(const char* name) const {
  if (!node_) return std::nullopt;
  pugi::xml_attribute a = pugi::xml_node(node_).attribute(name);
  // Keeps an absent attribute apart from one present with an empty value, which returns "".
  if (!a) return std::nullopt;
  return std::string(a.value());
}

}  // namespace ts
