#pragma once
// Qt's own texts (the file dialogs' "Look in", "Save", "Cancel", the
// standard buttons) in Traditional Chinese, as the rest of the windows are.
class QTranslator;

// Installs Qt's Traditional Chinese translation on the application and
// returns it (owned by the application); nullptr when it is not installed on
// this machine, and the texts stay English. Called by both programs once
// their QApplication exists.
QTranslator* installChineseTranslations();
