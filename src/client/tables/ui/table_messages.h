#pragma once
// What the table windows tell the user when a request does not go through.
#include <QString>

struct RequestStatus;
class QWidget;

namespace tableMessage {
inline const QString noSelection = QStringLiteral("沒有選擇資料.");
inline const QString versionConflict = QStringLiteral("版本錯誤, 這資料已被其他用戶更改了.");
inline const QString cannotChange = QStringLiteral("不能更改.");
inline const QString nameExists = QStringLiteral("名稱已存在.");
// The lookup lists' words for a refused new row (a name the table holds).
inline const QString idExists = QStringLiteral("編號已存在.");
// The link broke during the request: nothing was stored, and trying again
// over the same dialog cannot help.
inline const QString linkLost = QStringLiteral("斷線了, 這次更改沒有完成.");
inline QString cannotDelete(const QString& what) { return QStringLiteral("無法刪除 '") + what + u'\''; }
inline QString askDelete(const QString& what) { return QStringLiteral("刪除資料 '") + what + QStringLiteral("' 嗎?"); }
}  // namespace tableMessage

// Tells the user why the server did not take a change. True when the dialog
// should be offered again with the user's texts (a plain refusal, with this
// message); false when another try cannot help: a version conflict or a lost
// link, each told in its own words.
bool offerAgainAfterRefusal(const RequestStatus& status, const QString& refusal, QWidget* owner);
