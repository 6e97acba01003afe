// named.h: a policy's name on the command line and in every output, looked
// up both ways in one table per family.
#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

namespace study {

template <typename Policy>
struct Named {
  Policy policy;
  std::string_view name;
};

template <typename Policy, size_t count>
std::string_view name_in(const Named<Policy> (&table)[count], Policy policy) {
  return std::find_if(std::begin(table), std::end(table),
                      [&](const Named<Policy>& n) { return n.policy == policy; })
      ->name;
}

template <typename Policy, size_t count>
std::optional<Policy> policy_in(const Named<Policy> (&table)[count], std::string_view name) {
  for (const Named<Policy>& n : table)
    if (n.name == name) return n.policy;
  return std::nullopt;
}

}  // namespace study
