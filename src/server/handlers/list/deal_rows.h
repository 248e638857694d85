#pragma once
// The rows of the sale-deal ("History") and rent-deal ("Rent") lists, and of
// the deals of one property ("PropertyHistory", "PropertyRent").
#include "server/handlers/list/referred_rows.h"
#include "shared/protocol/connection.h"

// A paged deal row: the deal's date and price with its property's place,
// areas and sizes, and the price per square foot of the gross area.
void writeDealRow(WWWconnection& con, oid_t oid, const History& deal, ReferredRows& referred);
void writeDealRow(WWWconnection& con, oid_t oid, const Rent& deal, ReferredRows& referred);

// A row of the deals of one property: date, seller, buyer, price, agent.
void writePropertyDealRow(WWWconnection& con, oid_t oid, const History& deal);
void writePropertyDealRow(WWWconnection& con, oid_t oid, const Rent& deal);
