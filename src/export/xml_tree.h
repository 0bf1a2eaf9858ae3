// The element tree of the export file: the root and the newest element below it.
//
// Only the newest element below the root is held. When the next one is added, the earlier one is
// handed to the sealer (which turns it into text) and let go, so an element is never changed
// after a later sibling below the root was added, and memory does not grow with the store.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  std::vector<std::unique_ptr<XmlElement>> children;
};

// Takes each element below the root once it can no longer change.
class ElementSealer {
 public:
  virtual void Seal(const XmlElement& element) = 0;

 protected:
  ~ElementSealer() = default;
};

class XmlTree {
 public:
  // The sealer outlives the tree.
  XmlTree(std::string rootName, ElementSealer& sealer);
  XmlTree(const XmlTree&) = delete;
  XmlTree& operator=(const XmlTree&) = delete;

  XmlElement& Root() { return root_; }
  const XmlElement& Root() const { return root_; }

  void AddAttribute(XmlElement& element, std::string name, std::string text);
  XmlElement& AddElement(XmlElement& parent, std::string name);
  // Sets the text of the parent's first child of that name (ASCII letter case aside), appending
  // the child when there is none.
  void SetTextChild(XmlElement& parent, std::string_view name, std::string text);

  // All elements below the given one, at every depth (the sealed ones too, for the root).
  std::int32_t CountNodes(const XmlElement& element) const;
  // Whether any element below the root was sealed.
  bool HasSealed() const { return sealedNodes_ > 0; }

  // Hands the newest element below the root to the sealer and lets it go.
  void SealNewest();
  // Takes the newest element below the root out of the tree without sealing it (it is written by
  // other means, and its nodes are counted there).
  std::unique_ptr<XmlElement> DetachNewest();

 private:
  XmlElement root_;
  ElementSealer& sealer_;
  std::int64_t sealedNodes_ = 0;  // sealed elements, at every depth
};

}  // namespace qb
