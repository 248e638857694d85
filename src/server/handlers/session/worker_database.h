#pragma once
// The server's database of the calling worker thread, which knows the working
// folder and the database name. Raises dbException when the thread is not
// attached to it, so a misconfigured server fails the command instead of
// crashing. (Any database: dbDatabase::attachedDatabase.)
class tolvarDatabase;

tolvarDatabase& workerDatabase();
