#pragma once
// Registers the table of every record class, so that a database opened
// afterwards creates all of them. Call before the database opens.
void registerRecordTables();
