#pragma once
// ClientSession: the client's one link to the server, and the client-wide
// values every window reads. The main window owns it and lends it to every
// window that talks to the server; requests are synchronous.
//
// Every exchange starts from an empty output, writes the whole request, sends
// it, reads the reply and reads only inside it. When the send or the read
// fails (time-out, reset, short reply), the socket is dropped, the output
// emptied and the loss handler called once. A late or partial reply therefore
// never answers a later request, and a request that broke off is never sent
// again by the session: the server may have carried it out.
//
// A request on a connection known to be lost (dropped by an earlier exchange,
// ended by the server meanwhile, or suspended) first logs in again as the
// same employee, once and briefly, when the resume check allows it; the
// resume handler is told. Nothing had been sent, so
// nothing is sent twice. When that fails, the loss is reported and the
// request fails unsent. A session that never logged in, or logged out, does
// not log in again by itself.
//
//   ClientSession& session = ...;            // lent by the main window
//   Building building;
//   RequestStatus got = session.get(oid, building);
//   if (!got.isDone()) showInfo(...);         // refused, or the link is lost
//   RequestStatus changed = session.update(oid, building);
//   if (changed.is(RequestStatus::conflict)) ...
#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/session/request_status.h"
#include "shared/protocol/connection.h"
#include "shared/protocol/protocol.h"
#include "shared/records/employee.h"
#include "shared/records/permissions.h"
#include "shared/wire/list_requests.h"
#include "shared/wire/list_rows.h"
#include "shared/wire/record_requests.h"
#include "shared/wire/record_wire.h"
#include "shared/wire/sub_record_wire.h"

// What a login attempt got from the server.
struct LoginResult {
  // Unanswered: sent, but the server closed the connection or never replied
  // (a login paced past its deadline, a busy server).
  enum Outcome { Accepted, Refused, WrongVersion, Unanswered, NotSent };
  Outcome outcome = NotSent;
  Employee employee;    // with Accepted: the record the reply carried, its oid set
  std::string heading;  // with Accepted: the heading text, possibly empty
};

// The sub-records a stored property holds and changes one by one.
template <class T>
concept PropertySubRecord = std::same_as<T, Contact> || std::same_as<T, Event>;

class ClientSession {
 public:
  using Sleep = std::function<void(std::chrono::milliseconds)>;

  // How connect() tries: refused connections are tried again after a pause;
  // one attempt waits for the server at most connectLimit (none: as long as
  // the system tries).
  struct ConnectPolicy {
    int attempts = 5;
    std::chrono::milliseconds pause{5000};
    std::optional<std::chrono::milliseconds> connectLimit{};
  };
  // How long a request's own login again may wait for the server, to connect
  // and then for the login's reply: the agent waits on a frozen window.
  static constexpr std::chrono::milliseconds resumeLimit{5000};
  // Idle sessions end when idleTime passes this many milliseconds.
  static constexpr int32_t idleLimit = 1'800'000;

  ClientSession();
  ClientSession(const ClientSession&) = delete;
  ClientSession& operator=(const ClientSession&) = delete;

  // Client-wide values. Texts are Big5, as on the wire.
  Employee currentEmployee;   // the logged-in employee (oid and permission mask)
  std::string employeeName;
  std::string printHeading;   // printed at the top of the pages
  std::string serverAddress;  // "address:port" of the current session
  std::string workingFolder;  // absolute; help pages, the updater
  // The values of the last login, sent again by reconnect.
  std::string loginId;
  std::string loginPassword;
  int32_t loginHdsn = 0;
  // Milliseconds since the last search or change; see touch() and addIdle().
  int32_t idleTime = 0;

  bool connected() const { return connection_.sock != nullptr; }
  bool allows(Permission bit) const { return hasPermission(currentEmployee.permission, bit); }

  // Called once each time a session's connection is lost in an exchange,
  // and each time a request could not log in again first.
  void setLossHandler(std::function<void()> handler) { lossHandler_ = std::move(handler); }
  // Called each time the session has logged in again (reconnect(), or a
  // request on a lost connection).
  void setResumeHandler(std::function<void()> handler) { resumeHandler_ = std::move(handler); }
  // Asked before a request logs in again by itself: false keeps the request
  // unsent, without a word of a lost connection. Unset, it may.
  void setResumeCheck(std::function<bool()> check) { resumeCheck_ = std::move(check); }
  void setConnectPolicy(ConnectPolicy policy, Sleep sleep = {});
  // The limit of a request's own login again (resumeLimit unless set).
  void setResumeLimit(std::chrono::milliseconds limit) { resumeLimit_ = limit; }
  // How long a reply (or a send to a peer that stops reading) may take.
  void setTransferLimit(std::chrono::milliseconds limit);

  // Opens a new socket to serverAddress (an earlier one is dropped without
  // a logout). False when no attempt connected.
  bool connect();
  // Sends the login with loginId, loginPassword and loginHdsn. Anything but
  // an accepted login drops the socket; so does a reply that cannot be read.
  LoginResult login();
  // Takes the employee's oid and the heading of an accepted login; from now
  // on a request on a lost connection logs in again first.
  void adoptLogin(const LoginResult& result);
  // Logs in again as the same employee over a new socket (an old one is
  // logged out first), trying to connect as the connect policy says. The
  // employee, heading and idle count stay as they were.
  LoginResult::Outcome reconnect();
  // Fetches the logged-in employee's record into currentEmployee (its oid
  // stays) and takes its name as employeeName.
  RequestStatus fetchCurrentEmployee();
  // Sends the logout (no reply) and drops the socket; nothing when not
  // connected. Requests no longer log in again by themselves.
  void logout();
  // Sends the logout (no reply) and drops the socket, but keeps the login:
  // a later request logs in again as the same employee when the resume
  // check allows it (the idle close frees the server's slot at once).
  void suspend();
  // Drops the socket without a word to the server.
  void disconnect();
  // A text the server notes for the session; no reply.
  bool keepAlive(const std::string& text);
  // The number of new messages for the current employee; nothing when lost.
  std::optional<int32_t> checkMessages();

  // The search and change windows call touch(); the timer adds its interval
  // and learns whether the session has been idle too long.
  void touch() { idleTime = 0; }
  bool addIdle(int32_t milliseconds);

  // Record commands on the record's own table. What is read is changed only
  // when the whole reply was read.
  template <class T>
  RequestStatus get(int32_t oid, T& record);
  template <class T>
  RequestStatus insert(const T& record);
  template <class T>
  RequestStatus update(int32_t oid, const T& record);
  // Deletes by table name and oid, for the tables that want nothing more.
  RequestStatus remove(const char* table, int32_t oid);

  // A property or sale deal with the contacts and events its reply carries;
  // a rent deal with its events.
  RequestStatus get(oid_t oid, Property& record, std::vector<ContactEntry>& contacts, std::vector<EventEntry>& events);
  RequestStatus get(oid_t oid, History& record, std::vector<ContactEntry>& contacts, std::vector<EventEntry>& events);
  RequestStatus get(oid_t oid, Rent& record, std::vector<EventEntry>& events);
  // A new property with the contacts and events typed before it was stored.
  RequestStatus insert(const Property& record, const std::vector<Contact>& contacts, const std::vector<Event>& events);

  // A stored property's contacts and events (Contact or Event): each request
  // names the property and its version byte as the window last saw them.
  template <PropertySubRecord Sub>
  RequestStatus insertSubRecord(OwnerPrefix owner, const Sub& record);
  template <PropertySubRecord Sub>
  RequestStatus updateSubRecord(OwnerPrefix owner, oid_t oid, const Sub& record);
  template <PropertySubRecord Sub>
  RequestStatus removeSubRecord(OwnerPrefix owner, oid_t oid);
  // A sale deal's contacts, under the deal's oid.
  RequestStatus insertDealContact(oid_t deal, const Contact& contact);
  RequestStatus updateDealContact(oid_t deal, oid_t oid, const Contact& contact);
  RequestStatus removeDealContact(oid_t deal, oid_t oid);

  // Deals of a stored property. A new deal and a deleted one carry the
  // property's version byte; a sale deal is changed by its own fields only.
  RequestStatus insertDeal(const History& deal, uint8_t propertyVersion, DealInsert how);
  RequestStatus insertDeal(const Rent& deal, uint8_t propertyVersion, DealInsert how);
  RequestStatus updateSaleDeal(oid_t deal, const HistoryChange& change);
  RequestStatus removeDeal(DealKind kind, oid_t deal, uint8_t propertyVersion);

  // Deletes a message the current employee sent.
  RequestStatus removeMessage(oid_t message);

  // Lists (command::list), with the shared request and row forms; nothing
  // when the exchange failed.
  std::optional<std::vector<LookupListRow>> listWhole(std::string_view name);  // lookups, "Employee"
  std::optional<ListPage<BuildingListRow>> listBuildings(const BuildingListRequest& request);
  std::optional<ListPage<PropertyListRow>> listProperties(const PropertyListRequest& request);
  std::optional<ListPage<PropertyListRow>> listChangedProperties(const ChangedPropertyListRequest& request);
  std::optional<ListPage<DealListRow>> listDeals(DealKind kind, const DealListRequest& request);
  std::optional<std::vector<PropertyDealRow>> listPropertyDeals(DealKind kind, oid_t property);
  std::optional<MessageListReply> listMessages(const MessageListRequest& request);

 private:
  // Tests look at the socket itself.
  friend class ClientSessionProbe;

  using BodyWriter = std::function<void(WWWconnection&)>;
  using ReplyReader = std::function<void(WWWconnection&)>;

  // Any request whose reply opens with a status: the body as written by `body`.
  RequestStatus request(int32_t command, const BodyWriter& body);
  // One exchange of an agent's request (a lost connection logs in again
  // first): writes the request with `body`, sends it, reads the reply and
  // hands it to `reply` (which may read only inside it). False when the
  // exchange failed; the connection is then lost.
  bool exchange(int32_t command, const BodyWriter& body, const ReplyReader& reply);
  // Sends a command that gets no reply.
  bool sendOnly(int32_t command, const BodyWriter& body);

  // How far an exchange got: not sent (no socket, or the send failed), sent
  // but not answered (no reply, or one that ended early), or answered.
  enum class Stage { NotSent, Unanswered, Answered };
  Stage runExchange(int32_t command, const BodyWriter& body, const ReplyReader& reply, bool reportLoss,
                    std::chrono::milliseconds replyLimit);
  void lose(bool reportLoss);
  bool connectWith(const ConnectPolicy& policy);
  LoginResult loginWithin(std::chrono::milliseconds replyLimit);
  LoginResult::Outcome reconnectWith(const ConnectPolicy& policy, std::chrono::milliseconds replyLimit);
  // Sends the logout, if connected, and drops the socket.
  void endConnection();
  // Before a request of the agent's: true when it may be sent, over the
  // connection it had or over one logged in again.
  bool readyForRequest();
  // A list exchange: the request's writer, then the reply's reader.
  template <class Rows, class Read>
  std::optional<Rows> listCall(const BodyWriter& body, Read read);
  // A get whose reply carries more after the record, read by `rest`; the
  // record is changed only when the whole reply was read.
  template <class T>
  RequestStatus getWith(int32_t oid, T& record, const ReplyReader& rest);
  // A delete whose table wants more after the oid, written by `rest`.
  RequestStatus removeWith(std::string_view table, int32_t oid, const BodyWriter& rest);

  WWWconnection connection_;
  ConnectPolicy policy_;
  Sleep sleep_;
  std::chrono::milliseconds transferLimit_{WWWconnection::transferTimeLimit};
  std::chrono::milliseconds resumeLimit_{resumeLimit};
  bool resumable_ = false;  // an employee logged in, and did not log out
  std::function<void()> lossHandler_;
  std::function<void()> resumeHandler_;
  std::function<bool()> resumeCheck_;
};

template <class T>
RequestStatus ClientSession::get(int32_t oid, T& record) {
  return getWith(oid, record, {});
}

template <class T>
RequestStatus ClientSession::getWith(int32_t oid, T& record, const ReplyReader& rest) {
  RequestStatus status;
  T read = record;
  const bool answered = exchange(
      command::get,
      [&](WWWconnection& con) {
        writeRecordRequestHead(con, T::dbTableName, oid);
      },
      [&](WWWconnection& con) {
        status.code = readStatus(con);
        if (status.code != RequestStatus::done) return;
        readRecord(read, con);
        if (rest) rest(con);
      });
  if (!answered) return RequestStatus::lostExchange();
  if (status.isDone()) record = std::move(read);
  return status;
}

template <class T>
RequestStatus ClientSession::insert(const T& record) {
  return request(command::insert, [&](WWWconnection& con) {
    writeInsertRequestHead(con, T::dbTableName);
    writeRecord(record, con);
  });
}

template <class T>
RequestStatus ClientSession::update(int32_t oid, const T& record) {
  return request(command::update, [&](WWWconnection& con) {
    writeRecordRequestHead(con, T::dbTableName, oid);
    writeRecord(record, con);
  });
}

template <PropertySubRecord Sub>
RequestStatus ClientSession::insertSubRecord(OwnerPrefix owner, const Sub& record) {
  return request(command::insert, [&](WWWconnection& con) {
    writeInsertRequestHead(con, Sub::dbTableName);
    writeOwnerPrefix(con, owner);
    writeRecord(record, con);
  });
}

template <PropertySubRecord Sub>
RequestStatus ClientSession::updateSubRecord(OwnerPrefix owner, oid_t oid, const Sub& record) {
  return request(command::update, [&](WWWconnection& con) {
    writeRecordRequestHead(con, Sub::dbTableName, oid);
    writeOwnerPrefix(con, owner);
    writeRecord(record, con);
  });
}

template <PropertySubRecord Sub>
RequestStatus ClientSession::removeSubRecord(OwnerPrefix owner, oid_t oid) {
  return removeWith(Sub::dbTableName, oid, [&](WWWconnection& con) { writeOwnerPrefix(con, owner); });
}

template <class Rows, class Read>
std::optional<Rows> ClientSession::listCall(const BodyWriter& body, Read read) {
  std::optional<Rows> rows;
  if (!exchange(command::list, body, [&](WWWconnection& con) { rows = read(con); })) return std::nullopt;
  return rows;
}
