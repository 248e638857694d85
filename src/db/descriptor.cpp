/*
 * Keeps a process-wide list of table descriptors: each constructor appends itself under a mutex,
 * find() scans it by name, and registered() hands the whole list over without locking.
 */
#include "db/descriptor.h"

#include <mutex>

namespace {
struct Registry {
  std::mutex mutex;
  std::vector<const dbTableDescriptor*> tables;
};

// A function-local static, so the registry exists before any static descriptor's constructor first
// reaches it.
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

dbTableDescriptor::dbTableDescriptor(std::string name, std::vector<dbFieldDescriptor> fields,
                                     std::function<std::shared_ptr<void>()> makeRecord,
                                     std::vector<std::vector<std::string>> indexes,
                                     std::vector<std::string> numberOrderIndexes)
    : name_(std::move(name)),
      fields_(std::move(fields)),
      makeRecord_(std::move(makeRecord)),
      indexes_(std::move(indexes)),
      numberOrderIndexes_(std::move(numberOrderIndexes)) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.tables.push_back(this);
}

const dbFieldDescriptor* dbTableDescriptor::findField(std::string_view name) const {
  for (const auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

// Descriptors are made once, as statics, before a database opens; the vector
// is read after registration has settled.
const std::vector<const dbTableDescriptor*>& dbTableDescriptor::registered() {
  return registry().tables;
}

const dbTableDescriptor* dbTableDescriptor::find(std::string_view name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // With two descriptors of the same name, the one registered first is returned.
  for (const auto* t : r.tables)
    if (t->getName() == name) return t;
  return nullptr;
}
