#pragma once
// Sizes a box for the widest value it holds, at the font it shows it in, so
// no number or name is cut: a list's text beside its arrow, an edit's text
// inside its frame.
#include <QString>

class QComboBox;
class QLineEdit;

void fitListToValue(QComboBox& list, const QString& widest);
void fitBoxToValue(QLineEdit& box, const QString& widest);
