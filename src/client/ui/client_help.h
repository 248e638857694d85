#pragma once
// The client's help pages live in "client_help" under the working folder and
// open in the desktop's viewer only when the page exists.
#include <QString>

// The working folder: the current folder when the client started.
QString clientWorkingFolder();
// Opens client_help/<page> when the file exists; otherwise nothing happens.
void openClientHelp(const QString& page);
