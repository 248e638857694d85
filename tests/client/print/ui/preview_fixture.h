#pragma once
// What the preview tests share: a Qt application, a temporary folder, list
// grids as windows hold them, and answers to the dialogs the preview opens.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

#include "shared/ui/modal_seam.h"
#include "support/qt_app.h"

class PreviewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureQtApp(); }

  QString path(const QString& name) const { return folder.filePath(name); }
  // Where a picture goes: the folder KESTRELON_SCREENSHOT_DIR names, to be
  // looked at, or else the temporary folder.
  QString pictureFile(const QString& name) const {
    const QString kept = qEnvironmentVariable("KESTRELON_SCREENSHOT_DIR");
    if (kept.isEmpty()) return path(name);
    QDir().mkpath(kept);
    return QDir(kept).filePath(name);
  }

  // A list grid: the oid column 1 wide, then 樓盤, 座, 售價 and 面積.
  static std::unique_ptr<QTableWidget> listTable(int rows) {
    auto grid = std::make_unique<QTableWidget>(rows, 5);
    grid->setHorizontalHeaderLabels({"ID", "樓盤", "座", "售價", "面積"});
    // Qt would widen the oid column to its default minimum otherwise.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    const int widths[] = {1, 160, 80, 110, 80};
    for (int c = 0; c < 5; ++c) grid->setColumnWidth(c, widths[c]);
    for (int r = 0; r < rows; ++r) {
      const QStringList texts{QString::number(5000 + r), QStringLiteral("海景花園第%1座").arg(r + 1),
                              QStringLiteral("%1樓").arg(r % 30), QStringLiteral("1,%1.00").arg(100 + r),
                              QString::number(600 + r)};
      for (int c = 0; c < 5; ++c) grid->setItem(r, c, new QTableWidgetItem(texts[c]));
    }
    return grid;
  }

  // Answers save dialogs with the next file name (cancelling when none is
  // left) and every other box with the next reply (then with `lastReply`),
  // noting what each box showed.
  ModalAnswerer answers(QStringList files, QList<int> replies = {}, int lastReply = 1) {
    return [this, files, replies, lastReply](const ModalShown& shown) mutable {
      if (auto* dialog = qobject_cast<QFileDialog*>(&shown.dialog)) {
        if (files.isEmpty()) return int(QDialog::Rejected);
        dialog->selectFile(files.takeFirst());
        return int(QDialog::Accepted);
      }
      shownTexts.append(shown.text);
      return replies.isEmpty() ? lastReply : replies.takeFirst();
    };
  }

  QTemporaryDir folder;
  QStringList shownTexts;
};
