// XML documents from outside the game (downloaded ones), read with
// pugixml behind this header. Built for hostile input: a size cap checked
// before parsing, document type declarations refused outright (so no entity
// is ever expanded or fetched), and a depth limit checked without recursion.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pugi {
struct xml_node_struct;
}

namespace ts {

struct XmlLimits {
  size_t maxBytes = 1 << 20;  ///< larger documents are refused unread
  int maxDepth = 64;          ///< element nesting, the root being depth 1
};

/// An element of a parsed document; empty when a lookup found nothing.
/// Valid while its document is neither replaced nor destroyed.
class XmlElement {
 public:
  XmlElement() = default;
  explicit operator bool() const { return node_ != nullptr; }
  std::string name() const;
  /// The attribute's value after XML unescaping; nullopt when it is absent.
  std::optional<std::string> Attribute(const char* name) const;

 private:
  friend class XmlDocument;
  explicit XmlElement(pugi::xml_node_struct* n) : node_(n) {}
  pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;

  /// Replaces the contents with the parsed text. On failure the document is
  /// left empty and error() says what is wrong and where (line:column).
  bool Parse(std::string_view text, const XmlLimits& limits = {});
  const std::string& error() const { return error_; }
  bool empty() const;
  /// The element at a path of element names relative to the document
  /// ("root/entry"): at each step the first child element of that name.
  XmlElement SelectSingleNode(std::string_view path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
};

}  // namespace ts
