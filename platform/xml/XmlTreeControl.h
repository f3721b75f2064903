#pragma once
// What the portable part of the layer asks of a platform's tree.

namespace windows::com::xml {

class XmlTree;

// Makes every later change through the tree fail (see SharedParses).
void makeReadOnly(XmlTree& tree);

}  // namespace windows::com::xml
