#pragma once
// Which rights let an employee send each request that writes: the request is
// served when the session employee's current permission mask holds any one of
// the request's bits. A request whose employee lacks them is refused before
// anything of it is read beyond the table name, and changes nothing.
//
// The bits are those the client windows that send the request check; where
// several windows send it under different bits, any of them will do. Fields
// that only some bit lets a window change are guarded apart (fields_by_right.h),
// and so are rows only some bit reaches (another employee's event, another
// employee's own record).
#include <cstdint>
#include <optional>
#include <string_view>

class WWWconnection;

// The bits of a writing request (command insert, update or remove and the
// table name it carries); nothing for a request that does not write or that
// the command does not serve.
std::optional<int32_t> writeRights(int32_t command, std::string_view table);

// True when the request does not write, or the session's employee holds one
// of its bits now (read from the stored row).
bool sessionMayWrite(const WWWconnection& con, int32_t command, std::string_view table);
