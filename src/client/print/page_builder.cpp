/*
 * One page exists from construction, so add always has a back page to append to.
 */
#include "client/print/page_builder.h"

PageBuilder::PageBuilder(QSizeF pageSize) : pageSize_(pageSize), pages_(1) {}

void PageBuilder::add(DrawOp op) { pages_.back().ops.push_back(std::move(op)); }

void PageBuilder::newPage() { pages_.emplace_back(); }
