#pragma once
// The backup window's file dialogs list the archives with their times as
// the rest of the program writes them (yyyy/mm/dd hh:mm), not in the
// system locale's words, and with every column as wide as its texts.
class QFileDialog;

void listArchivesWholeWithAgencyTimes(QFileDialog& dialog);
