// A small SVG writer: elements with their attributes, numbers in one short
// fixed form, and text escaped.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace duxel::plot {

/// One attribute of an element; numbers are written by the document.
struct Attribute {
  std::string Name, Value;
  Attribute(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
  Attribute(std::string name, const char* value) : Name(std::move(name)), Value(value) {}
  Attribute(std::string name, double value);
};

/// A coordinate or size as written: two decimals, no padding.
std::string Number(double v);

/// Text with &, <, > and " escaped.
std::string Escaped(const std::string& text);

/// The text of an SVG picture, built element by element.
class SvgDocument {
 public:
  SvgDocument(double width, double height);

  /// <name attributes/>
  void Element(const std::string& name, const std::vector<Attribute>& attributes);
  /// <text attributes>text</text>
  void Text(const std::vector<Attribute>& attributes, const std::string& text);
  /// <g id="id"> ... </g> around what is written in between.
  void OpenGroup(const std::string& id, const std::vector<Attribute>& attributes = {});
  void CloseGroup();

  /// The whole document, closed.
  std::string Finish();

 private:
  void Open(const std::string& name, const std::vector<Attribute>& attributes);

  std::string text_;
  int depth_ = 1;
};

}  // namespace duxel::plot
