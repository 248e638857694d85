#pragma once
// A server keeps a socket per client and per waiting connection, and each
// worker's database connection holds its files open: the usual soft limit of
// 1,024 descriptors is reached with the most slots. The hard limit is the
// system's word on it.
//
// Raises the process's soft limit of open files to its hard limit; false
// when the system refused.
bool raiseOpenFileLimit();
