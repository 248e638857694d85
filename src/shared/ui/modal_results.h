#pragma once
// The modal results every dialog of both programs ends with, by what the user
// did; openers and tests compare against these names. Where dialogs put
// different words on one answer, the names share its value. Plain constants,
// no Qt: code that only reads a result (the record walk) may use them too.
namespace ModalResult {

inline constexpr int ok = 1;             // the dialog's own action: OK, Yes, Save, Store, a row or folder chosen
inline constexpr int cancel = 2;         // Cancel, Close, Escape or the title bar; a warning's No
inline constexpr int storeAndStart = 6;  // the server setup's Store and start
inline constexpr int previous = 6;       // a record window asks for the record before
inline constexpr int next = 7;           // a record window asks for the record after
inline constexpr int no = 7;             // a yes/no question answered No (closing it is cancel)

}  // namespace ModalResult
