#pragma once
// The save dialog of the print windows, run through the modal seam so a
// test can choose the file.
#include <QString>

class QWidget;

// The chosen file name, or an empty text when the user cancelled. `filter`
// lists "name (*.ext)" entries separated by ";;"; a name typed without a
// suffix gets `defaultSuffix`. Replacing a file is asked about by the caller.
QString askSaveFileName(QWidget* owner, const QString& caption, const QString& filter,
                        const QString& defaultSuffix);
