#pragma once
// The database layer: tables from field lists, transactions, cursors, queries.
#include "db/cursor.h"
#include "db/database.h"
#include "db/datetime.h"
#include "db/descriptor.h"
#include "db/exception.h"
#include "db/query.h"
#include "db/reference.h"
