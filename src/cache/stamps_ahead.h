#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cache/track_cache.h"

namespace ondrill {

// The stamps of a search's files, taken on a thread of their own while the
// search walks on and the run is planned: a run that follows the search at
// once finds most of them taken. Told the files folder by folder in the
// order the search lists them, it gives one stamp per file in that order.
// Stamps taken this early are only as old as the search: a run started
// later (the window's, after the user's choice) takes its own.
class TStampsAhead {
 public:
  TStampsAhead() = default;
  ~TStampsAhead();
  TStampsAhead(const TStampsAhead&) = delete;
  TStampsAhead& operator=(const TStampsAhead&) = delete;

  // The files `names` of `folder` (ending with a separator), listed next.
  void Listed(const std::string& folder, std::vector<std::string> names);
  // Every file's stamp, in the order listed, once all are taken: the calling
  // thread takes what is left, widened to `jobs` threads where stamps wait
  // (a network share). Nothing more may be listed after.
  std::vector<std::optional<TFileStamp>> Take(int jobs);
  // The same, given to `each` one by one in the order listed, each folder's
  // let go once given: never a second copy of a million stamps.
  void Take(int jobs, const std::function<void(const std::optional<TFileStamp>&)>& each);

 private:
  struct TBatch {
    std::string Folder;
    // Its files' names, each ended by a NUL: the search runs ahead of the
    // stamps, and a million names waiting are 13 MB this way, not 32.
    std::string Names;
    size_t Count = 0;
    // Waiting by the million: no stamp is one of size -1, not an optional
    // a third larger.
    std::vector<TFileStamp> Stamps;
  };
  void Work();
  // Stamps the next batch not yet begun; false when there is none now.
  bool StampNext(TStamper& stamper);
  void Help(int jobs);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<TBatch> batches_;  // a batch stays where it is as more come
  size_t begun_ = 0;            // batches begun, in order
  size_t finished_ = 0;
  bool listed_ = false;  // nothing more comes
  bool triedWorker_ = false;
  std::jthread worker_;  // last: joined before the rest goes
};

}  // namespace ondrill
