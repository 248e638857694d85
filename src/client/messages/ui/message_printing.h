#pragma once
// Printing of the message windows through the print preview.
#include <QString>

class QDialog;
class QTableWidget;

// The message list's grid: heading (print heading, caption, ""), the grid at
// (50, 130), landscape only when its columns are wider than a portrait page.
void printMessageList(QDialog& list, const QTableWidget& grid, const QString& printHeading);
// One message: heading, then the dialog's controls at (30, 120), portrait.
void printMessageForm(QDialog& form, const QString& printHeading);
