#pragma once
// The record commands that read, change and remove one record by its oid:
// get (5), update (7) and delete (8). The request names its table by a text;
// a name not served by the command (names compare exactly, case included)
// is ignored: nothing more is read, nothing is replied, the connection stays
// open. Each returns true, so the connection is served on.
class WWWconnection;

bool handleGet(WWWconnection& con);
bool handleUpdate(WWWconnection& con);
bool handleDelete(WWWconnection& con);
