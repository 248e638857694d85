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
inline const QString changeRefusedNameMayExist = QStringLiteral("不能更改, 可能名稱已存在.");
inline const QString chooseDistrict = QStringLiteral("請選擇地區.");
inline const QString buildingYearRange = QStringLiteral("落成年份必須是 0 至 32767 的整數.");
// The lookup lists' words for a refused new row (a name the table holds).
inline const QString idExists = QStringLiteral("編號已存在.");
inline const QString cannotAdd = QStringLiteral("無法加入.");
inline QString cannotDelete(const QString& what) { return QStringLiteral("無法刪除 '") + what + u'\''; }
inline QString askDelete(const QString& what) { return QStringLiteral("刪除資料 '") + what + QStringLiteral("' 嗎?"); }
}  // namespace tableMessage

// Tells the user why a change did not go through. True when the dialog should
// be offered again with the user's texts: after a plain refusal (told with
// `refusal`) or a lost connection (the session has reported the loss; told
// with `unanswered`, as nothing says what the server kept: the next try logs
// in again first). False after a version conflict, which another try over
// the same texts cannot mend.
bool offerAgainAfterRefusal(const RequestStatus& status, const QString& refusal, const QString& unanswered,
                            QWidget* owner);
