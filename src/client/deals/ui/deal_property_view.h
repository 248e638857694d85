#pragma once
// The property behind a deal, shown read-only from a deal window's "樓盤"
// button: nothing can be saved, converted, added or deleted from it, and it
// is freed when it closes.
#include <QString>

#include "db/reference.h"

class ClientSession;
class QWidget;

// Shows nothing when the property cannot be fetched.
void showDealProperty(QWidget& owner, ClientSession& session, oid_t property, const QString& district,
                      const QString& building);
