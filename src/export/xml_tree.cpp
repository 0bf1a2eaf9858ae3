/*
 * Builds the element tree while keeping only the newest element below the root: adding the next
 * one there seals the one before. Sealing destroys the element, so references to it or to its
 * descendants must not be used afterwards. A running count of sealed nodes lets the root still
 * report them.
 */
#include "export/xml_tree.h"

namespace qb {

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::int32_t CountBelow(const XmlElement& e) {
  std::int32_t n = 0;
  for (const auto& c : e.children) n += 1 + CountBelow(*c);
  return n;
}

}  // namespace

XmlTree::XmlTree(std::string rootName, ElementSealer& sealer) : sealer_(sealer) {
  root_.name = std::move(rootName);
}

void XmlTree::AddAttribute(XmlElement& element, std::string name, std::string text) {
  element.attributes.emplace_back(std::move(name), std::move(text));
}

XmlElement& XmlTree::AddElement(XmlElement& parent, std::string name) {
  // Must come before the push below, as sealing empties the root's list and would take the new
  // child with it.
  if (&parent == &root_) SealNewest();
  auto child = std::make_unique<XmlElement>();
  child->name = std::move(name);
  parent.children.push_back(std::move(child));
  return *parent.children.back();
}

void XmlTree::SetTextChild(XmlElement& parent, std::string_view name, std::string text) {
  for (auto& c : parent.children) {
    if (SameNameIgnoringCase(c->name, name)) {
      c->text = std::move(text);
      return;
    }
  }
  // For the root this seals the newest element first, like any other addition.
  AddElement(parent, std::string(name)).text = std::move(text);
}

std::int32_t XmlTree::CountNodes(const XmlElement& element) const {
  if (&element != &root_) return CountBelow(element);
  // Detached elements are in neither number.
  return static_cast<std::int32_t>(sealedNodes_ + CountBelow(root_));
}

void XmlTree::SealNewest() {
  if (root_.children.empty()) return;
  std::unique_ptr<XmlElement> newest = std::move(root_.children.back());
  // Drops the emptied pointer, which CountBelow would otherwise dereference. The element is out of
  // the tree before the sealer runs.
  root_.children.clear();
  sealedNodes_ += 1 + CountBelow(*newest);
  sealer_.Seal(*newest);
}

std::unique_ptr<XmlElement> XmlTree::DetachNewest() {
  if (root_.children.empty()) return nullptr;
  std::unique_ptr<XmlElement> newest = std::move(root_.children.back());
  root_.children.clear();
  return newest;
}

}  // namespace qb
