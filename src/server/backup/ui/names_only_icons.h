#pragma once
// Qt's file dialog finds each listed file's icon and type by reading the
// start of the file, and so opens and closes every file of the folder it
// shows, the live database and its -wal and -shm included. Closing any
// descriptor of a file drops every POSIX lock the process holds on it,
// SQLite's too: a reader from outside could then take itself for the
// database's last user and remove the write-ahead log the server still
// writes into. The server's file dialogs judge files by their names only.
class QFileDialog;

// Gives the dialog icons and types taken from names alone; no file it lists
// is opened.
void judgeFilesByNameOnly(QFileDialog& dialog);
