// Who may write what, over the real serve loop. One agent stays logged in
// while the test sets its stored permission mask before each request: the
// server must read the mask afresh, apply what the client's windows let that
// mask send, and refuse the rest, changing nothing, with the status of a
// missing right (reply::noRight): a request its rights never allow, and a row
// only another right reaches (another's event, another employee).
#include <functional>
#include <string>

#include "insert_requests.h"
#include "record_request_writers.h"
#include "record_samples.h"
#include "records_fixture.h"
#include "shared/wire/record_requests.h"
#include "shared/wire/sub_record_wire.h"

namespace records_test {
namespace {

// The writing requests of the client, one per window action.
enum class Request {
  // The trace in the test loop prints each request as its position in this list, counting from 0.
  // For example, insertCategory is 0, insertBuilding is 3 and insertEmployee is 6. Reordering the
  // names changes the numbers shown in failure messages.
  insertCategory, updateType, deleteDistrict,
  insertBuilding, updateBuilding, deleteBuilding,
  insertEmployee, updateOtherEmployee, updateOwnEmployee, deleteEmployee,
  sendMessage, changeOwnMessage, deleteOwnMessage,
  insertProperty, updateProperty, deleteProperty,
  insertContact, updateContact, deleteContact,
  insertEvent, updateOwnEvent, updateOthersEvent, deleteOwnEvent, deleteOthersEvent,
  convertToSale, addSale, convertToRent, addRent, deleteSale, deleteRent,
  updateSale, updateRent,
  insertSaleContact, updateSaleContact, deleteSaleContact,
};

// With applied, the loop wants a success status and a stored change. With noRight or refused, it
// wants no stored change; those two differ only in the status compared, reply::noRight or
// reply::refused.
enum class Outcome { applied, noRight, refused };

// A row of the table. The mask is stored on the agent just before its request goes out. The text
// in why serves only the failure trace.
struct RightsCase {
  Request request;
  int32_t mask;
  Outcome expected;
  const char* why;
};

constexpr int32_t login = permLogin;
// Every editable right except the given bits. For example, allBut(permAdvancedSettings) carries
// each other right the mask can hold, so a noRight row built with it shows that no other right can
// stand in for the missing one.
constexpr int32_t allBut(int32_t bits) { return editablePermissions & ~bits; }

// Written from the client windows: which mask may send which request.
const RightsCase rightsCases[] = {
    // The settings hub (bit 6) keeps the lookup lists and the buildings.
    {Request::insertCategory, login, Outcome::noRight, "lookup lists need the settings"},
    {Request::insertCategory, login | permAdvancedSettings, Outcome::applied, "the hub's category list"},
    {Request::insertCategory, allBut(permAdvancedSettings), Outcome::noRight, "no other right opens the hub"},
    {Request::updateType, login, Outcome::noRight, "lookup lists need the settings"},
    {Request::updateType, login | permAdvancedSettings, Outcome::applied, "the hub's type list"},
    {Request::deleteDistrict, allBut(permAdvancedSettings), Outcome::noRight, "no other right opens the hub"},
    {Request::deleteDistrict, login | permAdvancedSettings, Outcome::applied, "the hub's district list"},
    {Request::insertBuilding, login, Outcome::noRight, "the picker has no add"},
    {Request::insertBuilding, login | permAdvancedSettings, Outcome::applied, "the hub's building list"},
    {Request::updateBuilding, allBut(permAdvancedSettings), Outcome::noRight, "the picker has no change"},
    {Request::updateBuilding, login | permAdvancedSettings, Outcome::applied, "the hub's building list"},
    {Request::deleteBuilding, login, Outcome::noRight, "the picker has no delete"},
    {Request::deleteBuilding, login | permAdvancedSettings, Outcome::applied, "the hub's building list"},
    // The employee list: the hub's 員工管理 button (bit 7).
    {Request::insertEmployee, login | permAdvancedSettings, Outcome::noRight, "the button needs bit 7"},
    {Request::insertEmployee, login | permAdvancedSettings | permManageEmployees, Outcome::applied, "employee list"},
    {Request::updateOtherEmployee, allBut(permManageEmployees), Outcome::noRight, "another's record needs bit 7"},
    {Request::updateOtherEmployee, login | permAdvancedSettings | permManageEmployees, Outcome::applied,
     "employee list"},
    {Request::updateOwnEmployee, login, Outcome::applied, "everyone changes their own password"},
    {Request::deleteEmployee, login | permAdvancedSettings, Outcome::noRight, "the button needs bit 7"},
    {Request::deleteEmployee, login | permAdvancedSettings | permManageEmployees, Outcome::applied, "employee list"},
    {Request::sendMessage, login, Outcome::applied, "員工信息 is always enabled"},
    {Request::changeOwnMessage, login, Outcome::applied, "the sender changes a message"},
    {Request::deleteOwnMessage, login, Outcome::applied, "the sender deletes a message"},
    // The main window: add with bit 1, delete with bit 3, change for all.
    {Request::insertProperty, login, Outcome::noRight, "加入 needs bit 1"},
    {Request::insertProperty, allBut(permAddProperty), Outcome::noRight, "加入 needs bit 1"},
    {Request::insertProperty, login | permAddProperty, Outcome::applied, "加入 F2"},
    {Request::updateProperty, login, Outcome::applied, "更改 F3 is open to everyone"},
    {Request::deleteProperty, login, Outcome::noRight, "刪除 needs bit 3"},
    {Request::deleteProperty, allBut(permDeleteProperty), Outcome::noRight, "刪除 needs bit 3"},
    {Request::deleteProperty, login | permDeleteProperty, Outcome::applied, "刪除"},
    // The editor's contacts and events: everyone; another's event with bit 8.
    {Request::insertContact, login, Outcome::applied, "the editor's contact tab"},
    {Request::updateContact, login, Outcome::applied, "the editor's contact tab"},
    {Request::deleteContact, login, Outcome::applied, "the editor's contact tab"},
    {Request::insertEvent, login, Outcome::applied, "the editor's event tab"},
    {Request::updateOwnEvent, login, Outcome::applied, "one's own event"},
    {Request::deleteOwnEvent, login, Outcome::applied, "one's own event"},
    {Request::updateOthersEvent, login, Outcome::noRight, "another's event opens view-only"},
    {Request::updateOthersEvent, allBut(permChangeEvents), Outcome::noRight, "another's event needs bit 8"},
    {Request::updateOthersEvent, login | permChangeEvents, Outcome::applied, "更改事項"},
    {Request::deleteOthersEvent, login, Outcome::noRight, "不能刪除其他人的事項."},
    {Request::deleteOthersEvent, login | permChangeEvents, Outcome::applied, "更改事項"},
    // The editor's deal buttons and deal tabs: everyone who opens the editor.
    {Request::convertToSale, login, Outcome::applied, "轉為成交"},
    {Request::addSale, login, Outcome::applied, "加入成交"},
    {Request::convertToRent, login, Outcome::applied, "轉為出租"},
    {Request::addRent, login, Outcome::applied, "加入出租"},
    {Request::deleteSale, login, Outcome::applied, "the sale tab's 刪除"},
    {Request::deleteRent, login, Outcome::applied, "the rent tab's 刪除"},
    // The deal windows save with the change or the owner bit.
    {Request::updateSale, login | permDeals, Outcome::noRight, "nothing in the window can change"},
    {Request::updateSale, allBut(permChangeSales | permChangeSaleOwner), Outcome::noRight, "nothing can change"},
    {Request::updateSale, login | permChangeSales, Outcome::applied, "更改成交"},
    {Request::updateSale, login | permChangeSaleOwner, Outcome::applied, "更改成交業權"},
    {Request::updateRent, login | permDeals, Outcome::noRight, "nothing in the window can change"},
    {Request::updateRent, allBut(permChangeRents | permChangeRentOwner), Outcome::noRight, "nothing can change"},
    {Request::updateRent, login | permChangeRents, Outcome::applied, "更改出租"},
    {Request::updateRent, login | permChangeRentOwner, Outcome::applied, "更改出租業權"},
    // A sale deal's contacts: the deal window's contact buttons (bit 9).
    {Request::insertSaleContact, login | permChangeSaleOwner, Outcome::noRight, "the buttons need bit 9"},
    {Request::insertSaleContact, allBut(permChangeSales), Outcome::noRight, "the buttons need bit 9"},
    {Request::insertSaleContact, login | permChangeSales, Outcome::applied, "the deal's contact buttons"},
    {Request::updateSaleContact, login, Outcome::noRight, "沒有權限更改."},
    {Request::updateSaleContact, login | permChangeSales, Outcome::applied, "the deal's contact buttons"},
    {Request::deleteSaleContact, login | permDeals, Outcome::noRight, "沒有權限刪除."},
    {Request::deleteSaleContact, login | permChangeSales, Outcome::applied, "the deal's contact buttons"},
};

// A request seeded with rows of its own: how to send it, and whether the
// stored rows show it was applied.
struct Prepared {
  // Writes the request on the given connection and returns the status read back. The loop counts
  // reply::done or any positive value as success.
  std::function<int32_t(WWWconnection&)> send;
  // Compares the store now with a baseline captured when the request was prepared. It must be
  // called after send; true means the request's change reached the stored rows.
  std::function<bool()> applied;
};

// The fixture writes rows directly through seed, which does not go through the server. It then
// asks the server, through the agent's connection, to do the write under test.
class WriteRights : public RecordCommands {
 protected:
  // The base setup runs first. Two employees are added: the agent is the one logged in, and the
  // colleague owns the rows that the "another's event" and "another's record" cases need.
  void SetUp() override {
    RecordCommands::SetUp();
    agentOid = addAgent("agent");
    colleagueOid = addAgent("colleague");
    agent = connectAs(agentOid);
  }

  // Changes the stored employee row, not the session, so the connection stays logged in. The
  // expected outcomes only hold if the server reads this mask again for each request.
  void setAgentMask(int32_t mask) {
    seed->change<Employee>(agentOid, [mask](Employee& e) { e.permission = mask; });
  }

  // The counter grows before use, so names never repeat within one fixture. The first call
  // fresh("B") gives "B1", and a following fresh("IN") gives "IN2". Rows made across all loop
  // iterations share one store, which is why the names must differ.
  std::string fresh(const char* stem) { return stem + std::to_string(++counter_); }

  // Only the building itself is left unstored. Its district is stored here right away, so even
  // insertBuilding, which sends the building, points at an existing district.
  Building newBuilding() {
    Building b;
    b.name = fresh("B");
    b.district = dbReference<District>(seed->add(sampleLookup<District>(fresh("IN").c_str())));
    return b;
  }
  oid_t storedBuilding() { return seed->add(newBuilding()); }
  // Contacts and events passed in are stored with the property through addWith. The event and
  // contact cases read them back by index 0.
  oid_t storedProperty(const std::vector<Contact>& contacts = {}, const std::vector<Event>& events = {}) {
    Property p = sampleProperty(fresh("F").c_str(), 9);
    p.building = dbReference<Building>(storedBuilding());
    return seed->addWith(p, contacts, events);
  }
  // The known price 500 and buyer "BUYER" are the baseline that updateSale's applied check
  // compares against.
  oid_t storedSale(oid_t property, const std::vector<Contact>& contacts = {}) {
    History h;
    h.property = dbReference<Property>(property);
    h.price = 500;
    h.buy = "BUYER";
    return seed->addWith(h, contacts, {});
  }
  oid_t storedRent(oid_t property) {
    Rent r;
    r.property = dbReference<Property>(property);
    r.price = 12;
    r.buy = "TENANT";
    return seed->add(r);
  }
  // underProperty, newDeal and deleteDeal send this version byte. underProperty also uses it as
  // proof: a child write counts as applied only if the stored version differs afterwards.
  uint8_t versionOf(oid_t property) { return seed->get<Property>(property).version; }

  // The record is copied into the lambda. The row count is taken now, at prepare time before the
  // mask is set, and the insert counts as applied once the count has grown.
  template <class T>
  Prepared insertMain(T record) {
    return {[record](WWWconnection& con) {
              writeRecord(record, insertRequest(con, T::dbTableName));
              return insertReply(con);
            },
            [this, before = seed->count<T>()] { return seed->count<T>() > before; }};
  }
  // The stored row is read and edited here, then the whole record is sent as an update. The
  // caller's changed predicate judges the stored row after the send, so it must test exactly the
  // field that change altered.
  template <class T, class Change, class Changed>
  Prepared updateMain(oid_t oid, Change change, Changed changed) {
    T sent = seed->get<T>(oid);
    change(sent);
    return {[oid, sent](WWWconnection& con) {
              startRequest(con, T::dbTableName, oid);
              writeRecord(sent, con);
              return statusOf(con, command::update);
            },
            [this, oid, changed] { return changed(seed->get<T>(oid)); }};
  }
  // A delete counts as applied only if the row is gone. A refused delete must leave it in place.
  template <class T>
  Prepared deleteMain(oid_t oid) {
    return {[oid](WWWconnection& con) {
              startRequest(con, T::dbTableName, oid);
              return statusOf(con, command::remove);
            },
            [this, oid] { return !seed->exists<T>(oid); }};
  }
  // A contact or event under a property: inserted, changed or removed.
  template <class T>
  Prepared underProperty(int32_t command, oid_t property, oid_t row, const T& record) {
    // The owner prefix pins the property oid and its version as they are before the request. An
    // insert opens with insertRequest, and row is ignored (callers pass 0); update and remove open
    // on row. Every outcome is judged only by whether the property's version moved.
    const OwnerPrefix owner{property, versionOf(property)};
    return {[=](WWWconnection& con) {
              if (command == command::insert) insertRequest(con, T::dbTableName);
              else startRequest(con, T::dbTableName, row);
              writeOwnerPrefix(con, owner);
              // A remove carries nothing after the owner prefix. It returns straight after, so the
              // record argument (an empty Contact in deleteContact) is never written.
              if (command == command::remove) return statusOf(con, command);
              writeRecord(record, con);
              return command == command::insert ? insertReply(con) : statusOf(con, command);
            },
            [this, property, version = owner.version] { return versionOf(property) != version; }};
  }
  // The table name is passed in rather than taken from the type. This lets convertToSale/addSale
  // and convertToRent/addRent send one record type under two request names. The property's version
  // byte goes right after the insert head and before the record.
  template <class Deal>
  Prepared newDeal(const char* table, Deal deal) {
    const oid_t property = deal.property.getOid();
    const uint8_t version = versionOf(property);
    return {[=](WWWconnection& con) {
              insertRequest(con, table).writeUInt8(version);
              writeRecord(deal, con);
              return insertReply(con);
            },
            [this, before = seed->count<Deal>()] { return seed->count<Deal>() > before; }};
  }
  // The version is read when the request is prepared, and sent after the request head, before the
  // status is read.
  template <class Deal>
  Prepared deleteDeal(oid_t deal, oid_t property) {
    return {[deal, version = versionOf(property)](WWWconnection& con) {
              startRequest(con, Deal::dbTableName, deal);
              con.writeUInt8(version);
              return statusOf(con, command::remove);
            },
            [this, deal] { return !seed->exists<Deal>(deal); }};
  }
  // Sale contacts go under the HistoryContact name with the deal prefix. Applied means the deal's
  // contact count changed (insert or remove), or, for an update, that the existing contact's
  // stored name became "NEW".
  Prepared saleContact(int32_t command, oid_t deal, oid_t contact) {
    return {[=](WWWconnection& con) {
              if (command == command::insert) insertRequest(con, "HistoryContact");
              else startRequest(con, "HistoryContact", contact);
              writeDealPrefix(con, deal);
              if (command == command::remove) return statusOf(con, command);
              writeContact(sampleContact("NEW", "9"), con);
              return command == command::insert ? insertReply(con) : statusOf(con, command);
            },
            [this, deal, contact, before = seed->get<History>(deal).contacts.length()] {
              const History stored = seed->get<History>(deal);
              if (stored.contacts.length() != before) return true;
              // Inserts pass contact 0, and the short-circuit keeps them from looking up a contact
              // by oid 0.
              return contact != 0 && seed->get<Contact>(contact).name == "NEW";
            }};
  }

  // Builds the rows a request needs and its baseline before the mask is set. Seeding goes through
  // seed, so it never depends on the agent's current rights.
  Prepared prepare(Request request);

  oid_t agentOid = 0;
  oid_t colleagueOid = 0;
  // One session serves every row of a test, so a refusal must not end it.
  std::unique_ptr<WWWconnection> agent;

 private:
  int counter_ = 0;
};

// Each case stores fresh rows of its own, so no row depends on what an earlier row of the table
// did to the store.
Prepared WriteRights::prepare(Request request) {
  switch (request) {
    case Request::insertCategory:
      return insertMain(sampleLookup<Category>(fresh("C").c_str()));
    // The new name is fixed once and captured by both lambdas, so the sent value and the checked
    // value agree.
    case Request::updateType: {
      const std::string name = fresh("CHANGED");
      return updateMain<Type>(
          seed->add(sampleLookup<Type>(fresh("T").c_str())), [name](Type& t) { t.name = name; },
          [name](const Type& t) { return t.name == name; });
    }
    case Request::deleteDistrict:
      return deleteMain<District>(seed->add(sampleLookup<District>(fresh("D").c_str())));
    case Request::insertBuilding:
      return insertMain(newBuilding());
    case Request::updateBuilding:
      return updateMain<Building>(
          storedBuilding(), [](Building& b) { b.remark = "CHANGED"; },
          [](const Building& b) { return b.remark == "CHANGED"; });
    case Request::deleteBuilding:
      return deleteMain<Building>(storedBuilding());
    case Request::insertEmployee: {
      Employee e;
      e.id = fresh("NEWCOMER");
      // The newcomer carries every editable right, so refusing this insert rests on the agent's
      // mask alone.
      e.permission = editablePermissions;
      return insertMain(e);
    }
    case Request::updateOtherEmployee:
    case Request::updateOwnEmployee: {
      // Both requests send the same password change; only the target differs. updateOwnEmployee
      // targets the logged-in agent, and updateOtherEmployee targets the colleague.
      const oid_t whose = request == Request::updateOwnEmployee ? agentOid : colleagueOid;
      const std::string password = fresh("PW");
      return updateMain<Employee>(
          whose, [password](Employee& e) { e.password = password; },
          [password](const Employee& e) { return e.password == password; });
    }
    case Request::deleteEmployee:
      // A new employee is stored for each delete, so the agent and the colleague survive for the
      // rows that follow.
      return deleteMain<Employee>(addAgent(fresh("LEAVER").c_str()));
    case Request::sendMessage: {
      EmpMsg m;
      m.from = dbReference<Employee>(agentOid);
      m.message = "HELLO";
      return insertMain(m);
    }
    case Request::changeOwnMessage:
    case Request::deleteOwnMessage: {
      EmpMsg m;
      m.from = dbReference<Employee>(agentOid);
      m.message = "FIRST";
      // The message is stored as sent by the agent. The change and delete cases then act on the
      // agent's own message.
      const oid_t message = seed->add(m);
      if (request == Request::changeOwnMessage)
        return updateMain<EmpMsg>(
            message, [](EmpMsg& e) { e.message = "SECOND"; }, [](const EmpMsg& e) { return e.message == "SECOND"; });
      // A message delete puts the asking employee's oid after the request head and sends no
      // record.
      return {[this, message](WWWconnection& con) {
                startRequest(con, "EmpMsg", message);
                con.writeInt32(agentOid);  // the employee asking, as the client sends it
                return statusOf(con, command::remove);
              },
              [this, message] { return !seed->exists<EmpMsg>(message); }};
    }
    // A property insert is followed by counted contact and event lists. Both are sent empty here,
    // and the count of properties alone decides whether it was applied.
    case Request::insertProperty: {
      Property p = sampleProperty(fresh("N").c_str());
      p.building = dbReference<Building>(storedBuilding());
      return {[p](WWWconnection& con) {
                writeProperty(p, insertRequest(con, "Property"));
                writeCountedContacts(con, std::vector<Contact>{});
                writeCountedEvents(con, std::vector<Event>{});
                return insertReply(con);
              },
              [this, before = seed->count<Property>()] { return seed->count<Property>() > before; }};
    }
    case Request::updateProperty:
      // Only price changes. The second test shows that price is stored under any mask, which is
      // why login alone expects applied.
      return updateMain<Property>(
          storedProperty(), [](Property& p) { p.price = 321; }, [](const Property& p) { return p.price == 321; });
    case Request::deleteProperty:
      return deleteMain<Property>(storedProperty());
    case Request::insertContact:
      return underProperty(command::insert, storedProperty(), 0, sampleContact("NEW", "1"));
    case Request::updateContact: {
      // The property is stored with one contact, so contacts[0] is the row the update targets.
      const oid_t property = storedProperty({sampleContact("OLD", "1")});
      return underProperty(command::update, property, seed->get<Property>(property).contacts[0].getOid(),
                           sampleContact("NEW", "2"));
    }
    case Request::deleteContact: {
      const oid_t property = storedProperty({sampleContact("OLD", "1")});
      return underProperty(command::remove, property, seed->get<Property>(property).contacts[0].getOid(), Contact{});
    }
    case Request::insertEvent:
      return underProperty(command::insert, storedProperty(), 0, sampleEvent(500, agentOid, "NEW"));
    case Request::updateOwnEvent:
    case Request::updateOthersEvent:
    case Request::deleteOwnEvent:
    case Request::deleteOthersEvent: {
      // Two flags cover the four requests. For example, deleteOthersEvent gives own false and
      // update false: the stored event is the colleague's and the command is remove. The sent
      // event names the agent in every case, but a remove never writes it.
      const bool own = request == Request::updateOwnEvent || request == Request::deleteOwnEvent;
      const bool update = request == Request::updateOwnEvent || request == Request::updateOthersEvent;
      const oid_t property = storedProperty({}, {sampleEvent(100, own ? agentOid : colleagueOid, "OLD")});
      const oid_t event = seed->get<Property>(property).events[0].getOid();
      return underProperty(update ? command::update : command::remove, property, event,
                           sampleEvent(100, agentOid, "CHANGED"));
    }
    case Request::convertToSale:
    case Request::addSale: {
      History h;
      // The property is stored with an owner contact. convertToSale and addSale send the same
      // History and differ only in the request name.
      h.property = dbReference<Property>(storedProperty({sampleContact("OWNER", "1")}));
      h.createEmployee = dbReference<Employee>(agentOid);
      h.price = 600;
      return newDeal(request == Request::convertToSale ? "History" : "HistoryAdd", h);
    }
    case Request::convertToRent:
    case Request::addRent: {
      Rent r;
      // Like the sale case: one Rent record sent as "Rent" or "RentAdd".
      r.property = dbReference<Property>(storedProperty());
      r.createEmployee = dbReference<Employee>(agentOid);
      r.price = 15;
      return newDeal(request == Request::convertToRent ? "Rent" : "RentAdd", r);
    }
    case Request::deleteSale: {
      const oid_t property = storedProperty();
      // The deal is stored under a property of its own, whose version deleteDeal sends.
      return deleteDeal<History>(storedSale(property), property);
    }
    case Request::deleteRent: {
      const oid_t property = storedProperty();
      return deleteDeal<Rent>(storedRent(property), property);
    }
    case Request::updateSale: {
      // A sale update is sent in the HistoryChange form, not as a full record. The check looks for
      // a change in price or buyer. A mask with only the sale-owner bit moves the buyer but not
      // the price, as the sale-change test below expects.
      const oid_t deal = storedSale(storedProperty());
      const History stored = seed->get<History>(deal);
      HistoryChange change{.transDate = 4000, .price = 999, .sell = "S", .buy = "NEWBUYER", .agent = "A"};
      return {[deal, change](WWWconnection& con) {
                writeRecordRequestHead(con, "History", deal);
                writeHistoryChange(con, change);
                return statusOf(con, command::update);
              },
              [this, deal, stored] {
                const History now = seed->get<History>(deal);
                return now.price != stored.price || now.buy != stored.buy;
              }};
    }
    case Request::updateRent:
      // The check uses "or" for the same reason as the sale case: the rent-owner bit reaches the
      // tenant field but not the price.
      return updateMain<Rent>(
          storedRent(storedProperty()), [](Rent& r) { r.price = 99; r.buy = "NEWTENANT"; },
          [](const Rent& r) { return r.price == 99 || r.buy == "NEWTENANT"; });
    case Request::insertSaleContact:
      // An insert has no existing contact, so 0 is passed, and the applied check skips the name
      // lookup.
      return saleContact(command::insert, storedSale(storedProperty()), 0);
    case Request::updateSaleContact:
    case Request::deleteSaleContact: {
      // The deal is stored with one contact, and contacts[0] is the row that the update or remove
      // acts on.
      const oid_t deal = storedSale(storedProperty(), {sampleContact("OLD", "1")});
      return saleContact(request == Request::updateSaleContact ? command::update : command::remove, deal,
                         seed->get<History>(deal).contacts[0].getOid());
    }
  }
  // Each enumerator above returns from its case, so only a value outside the enumeration gets
  // here.
  throw std::logic_error("a request without preparation");
}

// For each row, in order: seed and take a baseline, store the mask, send, then check the status
// and the stored rows. The previous row's mask is still stored while the next row is prepared,
// which is harmless because preparing goes through seed.
TEST_F(WriteRights, EachMaskMaySendWhatItsWindowsSendAndNothingElse) {
  for (const RightsCase& c : rightsCases) {
    // The trace shows the request's position in the enumeration and the mask in hex, with the
    // row's reason.
    SCOPED_TRACE(testing::Message() << "request " << static_cast<int>(c.request) << ", mask 0x" << std::hex << c.mask
                                    << ": " << c.why);
    const Prepared prepared = prepare(c.request);
    setAgentMask(c.mask);
    const int32_t status = prepared.send(*agent);
    if (c.expected == Outcome::applied) {
      // Updates and removes report reply::done; a positive status is also accepted as success.
      EXPECT_TRUE(status == reply::done || status > 0) << "status " << status;
      EXPECT_TRUE(prepared.applied()) << "nothing was stored";
    } else {
      // A refusal must leave the rows exactly as the baseline captured in prepare.
      EXPECT_EQ(status, c.expected == Outcome::noRight ? reply::noRight : reply::refused);
      EXPECT_FALSE(prepared.applied()) << "a refused request changed the stored rows";
    }
  }
  // Refusals are answers: nothing failed, and the session goes on.
  EXPECT_EQ(seed->count<TolvarException>(), 0);
  // After every refusal, a plain login mask must still be able to send a message over the same
  // connection.
  setAgentMask(login);
  EXPECT_GT(prepare(Request::sendMessage).send(*agent), 0);
}

// What each right lets a change of a property carry; the rest keeps its
// stored values while the change itself is stored.
TEST_F(WriteRights, APropertyChangeKeepsTheFieldsItsRightsDoNotReach) {
  // Each flag says whether that group of sent fields should be stored. place covers floor, unit,
  // area, real area, garden and pool; owner covers the owner's name, address, company and contact;
  // mandate covers book.
  struct Case {
    int32_t mask;
    bool place, owner, mandate;
  };
  // Login alone keeps every group, and each single right opens exactly one group. The full
  // editable mask opens all three.
  const Case cases[] = {
      {login, false, false, false},
      {login | permChangeProperty, true, false, false},
      {login | permChangeOwner, false, true, false},
      {login | permManageMandates, false, false, true},
      {editablePermissions, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask 0x" << std::hex << c.mask);
    // A new property is listed for each case, with known values in every group, so each mask is
    // checked against an untouched row.
    Property listed = sampleProperty("1", 9);
    listed.building = dbReference<Building>(storedBuilding());
    listed.realArea = 400;
    listed.garden = 10;
    listed.pool = 20;
    listed.ownerName = "OWNER";
    listed.ownerAddress = "ADDR";
    listed.ownerCompany = "CO";
    listed.contact = "CT";
    listed.book = "BOOK";
    const oid_t oid = seed->add(listed);
    // The sent record starts as a copy of the stored row. Only the fields set below differ, and
    // price, at 300, is changed in every case.
    Property sent = seed->get<Property>(oid);
    sent.floor = "22";
    sent.unit = "Z";
    sent.area = 600;
    sent.realArea = 450;
    sent.garden = 11;
    sent.pool = 21;
    sent.ownerName = "BUYER";
    sent.ownerAddress = "NEWADDR";
    sent.ownerCompany = "NEWCO";
    sent.contact = "NEWCT";
    sent.book = "NEWBOOK";
    sent.price = 300;
    setAgentMask(c.mask);
    startRequest(*agent, "Property", oid);
    writeRecord(sent, *agent);
    // Fields that the mask does not reach are dropped, not refused: the update itself must still
    // report reply::done.
    ASSERT_EQ(statusOf(*agent, command::update), reply::done);

    const Property stored = seed->get<Property>(oid);
    EXPECT_EQ(stored.price, 300);  // open to everyone
    // The average follows whichever area was kept. With the place right, the stored area is 600
    // and the average is 300 / 600 = 0.5; without it, the listed area divides 300.
    const Property& place = c.place ? sent : listed;
    EXPECT_EQ(stored.floor, place.floor);
    EXPECT_EQ(stored.unit, place.unit);
    EXPECT_EQ(stored.area, place.area);
    EXPECT_EQ(stored.realArea, place.realArea);
    EXPECT_EQ(stored.garden, place.garden);
    EXPECT_EQ(stored.pool, place.pool);
    // The averages follow the area that was kept.
    EXPECT_FLOAT_EQ(stored.averagePrice, 300.0f / place.area);
    // The owner fields follow the owner right, while book follows only the mandate right.
    const Property& owner = c.owner ? sent : listed;
    EXPECT_EQ(stored.ownerName, owner.ownerName);
    EXPECT_EQ(stored.ownerAddress, owner.ownerAddress);
    EXPECT_EQ(stored.ownerCompany, owner.ownerCompany);
    EXPECT_EQ(stored.contact, owner.contact);
    EXPECT_EQ(stored.book, (c.mandate ? sent : listed).book);
  }
}

// A deal window's change: the deal's own data with the change bit; seller,
// buyer and agency with the owner bit (the deal lists) or the change bit (the
// property editor's deal tabs); the mandate with the change bit and bit 14.
TEST_F(WriteRights, ASaleDealChangeKeepsTheFieldsItsRightsDoNotReach) {
  // own covers date, price, remark and liability; owner covers seller, buyer and agent; mandate
  // covers book. The change bit also opens the owner group, but the owner bit together with
  // mandate management still does not reach book.
  struct Case {
    int32_t mask;
    bool own, owner, mandate;
  };
  const Case cases[] = {
      {login | permChangeSales, true, true, false},
      {login | permChangeSales | permManageMandates, true, true, true},
      {login | permChangeSaleOwner, false, true, false},
      {login | permChangeSaleOwner | permManageMandates, false, true, false},
      {editablePermissions, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask 0x" << std::hex << c.mask);
    History listed;
    listed.property = dbReference<Property>(storedProperty());
    // The creator is the colleague, not the agent, so the last check shows that the change never
    // rewrites the creator.
    listed.createEmployee = dbReference<Employee>(colleagueOid);
    listed.transDate = dbDateTime(1000);
    listed.price = 500;
    listed.sell = "S0";
    listed.buy = "B0";
    listed.agent = "A0";
    listed.remark = "R0";
    listed.liability = "L0";
    listed.book = "K0";
    const oid_t deal = seed->add(listed);
    // HistoryChange carries every changeable field, and each differs from the listed value. Every
    // group is therefore visible as kept or taken.
    const HistoryChange change{.transDate = 2000, .price = 650, .sell = "S1", .buy = "B1", .agent = "A1",
                               .remark = "R1", .liability = "L1", .book = "K1"};
    setAgentMask(c.mask);
    writeRecordRequestHead(*agent, "History", deal);
    writeHistoryChange(*agent, change);
    // As with properties, the update succeeds even when whole groups are dropped.
    ASSERT_EQ(statusOf(*agent, command::update), reply::done);

    const History stored = seed->get<History>(deal);
    EXPECT_EQ(stored.transDate.stamp, c.own ? 2000 : 1000);
    EXPECT_EQ(stored.price, c.own ? 650 : 500);
    EXPECT_EQ(stored.remark, c.own ? "R1" : "R0");
    EXPECT_EQ(stored.liability, c.own ? "L1" : "L0");
    EXPECT_EQ(stored.sell, c.owner ? "S1" : "S0");
    EXPECT_EQ(stored.buy, c.owner ? "B1" : "B0");
    EXPECT_EQ(stored.agent, c.owner ? "A1" : "A0");
    EXPECT_EQ(stored.book, c.mandate ? "K1" : "K0");
    EXPECT_EQ(stored.createEmployee.getOid(), colleagueOid);  // the creator stays
  }
}

TEST_F(WriteRights, ARentDealChangeKeepsTheFieldsItsRightsDoNotReach) {
  struct Case {
    int32_t mask;
    bool own, owner, mandate;
  };
  // The rent-owner bit together with mandate management reaches seller, buyer and agent but not
  // book. The book needs the rent change bit as well.
  const Case cases[] = {
      {login | permChangeRents, true, true, false},
      {login | permChangeRents | permManageMandates, true, true, true},
      {login | permChangeRentOwner | permManageMandates, false, true, false},
      {editablePermissions, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask 0x" << std::hex << c.mask);
    Rent listed;
    listed.property = dbReference<Property>(storedProperty());
    listed.transDate = dbDateTime(1000);
    listed.rentFrom = dbDateTime(1100);
    listed.rentTo = dbDateTime(1200);
    listed.price = 12;
    listed.remark = "R0";
    listed.info = "I0";
    listed.contact = "C0";
    listed.tel = "T0";
    listed.sell = "S0";
    listed.buy = "B0";
    listed.agent = "A0";
    listed.book = "K0";
    const oid_t deal = seed->add(listed);
    // Unlike the sale test, a rent is changed by sending the full record. It is built from the
    // stored row with every group altered.
    Rent sent = seed->get<Rent>(deal);
    sent.transDate = dbDateTime(2000);
    sent.rentFrom = dbDateTime(2100);
    sent.rentTo = dbDateTime(2200);
    sent.price = 14;
    sent.remark = "R1";
    sent.info = "I1";
    sent.contact = "C1";
    sent.tel = "T1";
    sent.sell = "S1";
    sent.buy = "B1";
    sent.agent = "A1";
    sent.book = "K1";
    setAgentMask(c.mask);
    startRequest(*agent, "Rent", deal);
    writeRecord(sent, *agent);
    ASSERT_EQ(statusOf(*agent, command::update), reply::done);

    const Rent stored = seed->get<Rent>(deal);
    const Rent& own = c.own ? sent : listed;
    EXPECT_EQ(stored.transDate.stamp, own.transDate.stamp);
    EXPECT_EQ(stored.rentFrom.stamp, own.rentFrom.stamp);
    EXPECT_EQ(stored.rentTo.stamp, own.rentTo.stamp);
    EXPECT_EQ(stored.price, own.price);
    EXPECT_EQ(stored.remark, own.remark);
    EXPECT_EQ(stored.info, own.info);
    EXPECT_EQ(stored.contact, own.contact);
    EXPECT_EQ(stored.tel, own.tel);
    const Rent& owner = c.owner ? sent : listed;
    EXPECT_EQ(stored.sell, owner.sell);
    EXPECT_EQ(stored.buy, owner.buy);
    EXPECT_EQ(stored.agent, owner.agent);
    EXPECT_EQ(stored.book, (c.mandate ? sent : listed).book);
  }
}

}  // namespace
}  // namespace records_test
