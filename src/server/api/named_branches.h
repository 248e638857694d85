#pragma once
// The one way a command picks its branch by the name a request carries (a
// table name, a list name): a fixed table of names and branches, searched by
// exact name (case included).
#include <span>
#include <string_view>

template <class Branch>
struct NamedBranch {
  std::string_view name;
  Branch run;
};

// The branch of this name; null when the command does not serve it.
template <class Branch>
const Branch* findBranch(std::span<const NamedBranch<Branch>> branches, std::string_view name) {
  for (const NamedBranch<Branch>& branch : branches)
    if (branch.name == name) return &branch.run;
  return nullptr;
}
