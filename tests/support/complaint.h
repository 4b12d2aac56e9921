#pragma once
// What a call complains of, for tables of refusals that compare the sentences the user reads.

#include <string>

namespace fillmap::testing {

// The text of the `Error` that `call` raises; "no complaint" when it raises none.
template <typename Error, typename Call>
std::string complaint(Call&& call) {
  try {
    call();
  } catch (const Error& error) {
    return error.what();
  }
  return "no complaint";
}

}  // namespace fillmap::testing
