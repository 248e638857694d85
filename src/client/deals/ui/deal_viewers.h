#pragma once
// What a deal window shows with other concerns' windows, handed in by the
// window's opener: the deal's property, read-only, from the "樓盤" button,
// and one of the deal's events from a double click on the event grid. An
// unset viewer leaves its button or double click doing nothing.
#include <QString>

#include <functional>

#include "db/datetime.h"
#include "db/reference.h"

class ClientSession;
class QWidget;

// An event as a deal window's grid shows it.
struct ShownEvent {
  dbDateTime stamp;
  QString employee;
  QString description;
};

struct DealViewers {
  std::function<void(QWidget& owner, ClientSession& session, oid_t property, const QString& district,
                     const QString& building)>
      showProperty;
  std::function<void(QWidget& owner, const ShownEvent& event)> showEvent;
};
