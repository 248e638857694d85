#pragma once
// The property editor's windows as a deal window's viewers: the property
// behind a deal, shown read-only (nothing can be saved, converted, added or
// deleted from it, and it is freed when it closes), and a deal's event, shown
// only.
#include "client/deals/ui/deal_viewers.h"

// Shows nothing when the property cannot be fetched.
void showDealProperty(QWidget& owner, ClientSession& session, oid_t property, const QString& district,
                      const QString& building);
void showDealEvent(QWidget& owner, const ShownEvent& event);

// Both views, for an opener of deal windows.
DealViewers propertyEditorViewers();
