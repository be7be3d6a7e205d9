/*
 * Builds the SVG as one growing string, without a tree of elements. Elements, texts and groups all
 * start through Open, which indents by the current depth and leaves the tag unfinished for the
 * caller to end. Attribute values and text content are escaped, while element and attribute names
 * go out as given. Each OpenGroup needs its CloseGroup before Finish, which closes the svg element
 * alone.
 */
#include "plot/svg_document.h"

#include "framework/number_string.h"

namespace duxel::plot {

Attribute::Attribute(std::string name, double value) : Name(std::move(name)), Value(Number(value)) {}

std::string Number(double v) {
  // Trailing zeros go: "12.50" is "12.5", "3.00" is "3".
  std::string text = quorv::Fixed(v, 0, 2);
  while (text.back() == '0') text.pop_back();
  // The point stops the loop above, so "100.00" becomes "100" and not "1".
  if (text.back() == '.') text.pop_back();
  // A small negative such as -0.001 rounds to zero but can keep its sign.
  return text == "-0" ? "0" : text;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Each character is replaced once, so the "&" of an entity just written is not escaped again.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

SvgDocument::SvgDocument(double width, double height) {
  text_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
          Number(width) + "\" height=\"" + Number(height) + "\" viewBox=\"0 0 " + Number(width) + " " +
          Number(height) + "\" font-family=\"sans-serif\">\n";
}

void SvgDocument::Open(const std::string& name, const std::vector<Attribute>& attributes) {
  text_ += std::string(static_cast<size_t>(2 * depth_), ' ') + "<" + name;
  for (const Attribute& a : attributes) text_ += " " + a.Name + "=\"" + Escaped(a.Value) + "\"";
}

void SvgDocument::Element(const std::string& name, const std::vector<Attribute>& attributes) {
  Open(name, attributes);
  text_ += "/>\n";
}

void SvgDocument::Text(const std::vector<Attribute>& attributes, const std::string& text) {
  Open("text", attributes);
  text_ += ">" + Escaped(text) + "</text>\n";
}

void SvgDocument::OpenGroup(const std::string& id, const std::vector<Attribute>& attributes) {
  std::vector<Attribute> all{{"id", id}};
  all.insert(all.end(), attributes.begin(), attributes.end());
  Open("g", all);
  text_ += ">\n";
  ++depth_;
}

void SvgDocument::CloseGroup() {
  // The depth drops first so that the closing tag lines up with its opening one.
  --depth_;
  text_ += std::string(static_cast<size_t>(2 * depth_), ' ') + "</g>\n";
}

std::string SvgDocument::Finish() { return text_ + "</svg>\n"; }

}  // namespace duxel::plot
