/*
 * Collects pointers into page.ops to its text operations, in drawing order.
 */
#include "client/print/page.h"

std::vector<const TextOp*> textsOf(const Page& page) {
  std::vector<const TextOp*> texts;
  for (const DrawOp& op : page.ops)
    if (const auto* text = std::get_if<TextOp>(&op)) texts.push_back(text);
  return texts;
}
