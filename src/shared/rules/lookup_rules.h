#pragma once
// Rules of the five lookup tables. A name is unique within its table (the
// same name in another lookup table is fine); a row some other row still
// names can't be deleted. See rules.h for how handlers call them.
#include "db/reference.h"
#include "shared/records/lookup.h"

bool checkInsertCategory(Category& record);
bool checkUpdateCategory(const Category& record, dbReference<Category> row);
bool checkDeleteCategory(dbReference<Category> row);

bool checkInsertType(Type& record);
bool checkUpdateType(const Type& record, dbReference<Type> row);
bool checkDeleteType(dbReference<Type> row);

bool checkInsertDirection(Direction& record);
bool checkUpdateDirection(const Direction& record, dbReference<Direction> row);
bool checkDeleteDirection(dbReference<Direction> row);

bool checkInsertDetail(Detail& record);
bool checkUpdateDetail(const Detail& record, dbReference<Detail> row);
bool checkDeleteDetail(dbReference<Detail> row);

bool checkInsertDistrict(District& record);
bool checkUpdateDistrict(const District& record, dbReference<District> row);
bool checkDeleteDistrict(dbReference<District> row);
