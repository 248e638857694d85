#pragma once
// Prints laid-out pages on a printer or into a PDF file.
#include <QString>

#include <vector>

#include "client/print/page.h"
#include "client/print/page_range.h"
#include "client/print/paper.h"

class QPrinter;

// Sets the printer's paper and orientation and prints pages from..to
// (counted from 1, already within the document); false when the printer
// could not be started.
bool printPages(QPrinter& printer, const Paper& paper, const std::vector<Page>& pages,
                PageRange range);

// The same into a PDF file.
bool printPagesToPdf(const QString& fileName, const Paper& paper, const std::vector<Page>& pages,
                     PageRange range);
