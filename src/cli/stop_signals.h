#pragma once

#include "app/stop_token.h"

namespace ondrill {

// Ctrl+C, and with `terminate` SIGTERM too, requests a stop through `token`
// (and the one Also() names), as the search button does, for as long as the
// object lives; a second Ctrl+C ends the program at once. One at a time.
class TStopSignals {
 public:
  TStopSignals(TStopToken& token, bool terminate);
  ~TStopSignals();
  TStopSignals(const TStopSignals&) = delete;
  TStopSignals& operator=(const TStopSignals&) = delete;

  // A second token stopped by the same signals while set (the search or run
  // of a watch update); null: none.
  static void Also(TStopToken* token);
};

}  // namespace ondrill
