#pragma once
// The database of the calling worker thread. Both raise dbException when the
// thread is not attached to one, so a misconfigured server fails the command
// instead of crashing.
class dbDatabase;
class tolvarDatabase;

dbDatabase& attachedDatabase();
// The server's database, which knows the working folder and the database name.
tolvarDatabase& workerDatabase();
