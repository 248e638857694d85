#pragma once
// Writes an export into its file without ever losing the file it replaces:
// the new file is written under a temporary name in the same folder and
// renamed over the old one only once it is whole.
#include <QString>

#include "client/print/export_format.h"
#include "client/print/export_table.h"

// False, with the folder left as it was, when the file could not be written.
bool writeExportFile(const QString& fileName, ExportFormat format, const ExportTable& table,
                     const QString& pageTitle);
