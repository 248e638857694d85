#pragma once
// What a window says when the server refuses what it sent. A refusal for a
// right the employee lacks says so, whatever the action; every other refusal
// keeps the window's own words (a duplicate, a row gone, ...).
#include <QString>

#include "client/session/request_status.h"

inline const QString noRightRefusal = QStringLiteral("沒有權限, 請聯絡管理員.");

inline QString refusalText(const RequestStatus& status, const QString& refusal) {
  return status.is(RequestStatus::noRight) ? noRightRefusal : refusal;
}
