// Gathering on worker threads: the same playlists, the same events in the same
// order, on the calling thread, as gathering one file after the other.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>

#include "../playlist/tagged_files.h"
#include "platform/directory.h"
#include "playlist/playlist_runs.h"
#include "support/recording_events.h"
#include "support/run_reports.h"
#include "support/temp_dir.h"
#include "tags/flac_file.h"
#include "track/track_gatherer.h"

namespace ondrill {
namespace {

std::string ShortAudio() {
  return test::Frames(20 * test::kCbrFrameLength);
}

std::string TaggedMp3(const std::string& title, const std::string& artist,
                      const std::string& track = "7") {
  return test::Id3v23({{"TPE1", artist}, {"TALB", "Album"}, {"TIT2", title}, {"TRCK", track}}) +
         ShortAudio() + test::Id3v1("v1 " + title, "v1", "v1 album", "1999");
}

// What one run left behind: its events in order, its report and the bytes of
// the playlists it wrote.
struct Outcome {
  std::vector<std::string> Sequence;
  int ForeignThreadEvents = 0;
  TRunReport Report;
  std::vector<std::string> Playlists;
};

class ParallelGatheringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = GetCurrentDir();
    root = dir.Path();
  }
  // No run changes the working directory.
  void TearDown() override { EXPECT_EQ(GetCurrentDir(), before_); }

  void Add(const std::string& relative, const std::string& bytes) {
    test::WriteFile(dir / relative, bytes);
    list.push_back({dir / relative, dir / relative});
  }

  // Folders of every kind of entry, "Disc" folders sharing a name, an entry
  // and a folder whose paths hold a line break: more entries than the window.
  void MakeSoundLibrary(int folders) {
    for (int f = 0; f < folders; ++f) {
      const std::string folder = "Artist " + std::to_string(f / 4) +
                                 (f % 4 == 3 ? "/Disc" : "/Album " + std::to_string(f));
      for (int t = 0; t < 4; ++t) {
        const std::string n = std::to_string(f) + "-" + std::to_string(t);
        // Track numbers against the names' order, for the order by tags.
        Add(folder + "/" + n + " tagged.mp3", TaggedMp3("Song " + n, "Band " + std::to_string(f),
                                                        std::to_string(t == 0 ? 7 : 4 - t)));
      }
      Add(folder + "/v1.mp3", ShortAudio() + test::Id3v1("Only v1", "Art", "Alb", "2001"));
      Add(folder + "/bare.MP3", ShortAudio());
      test::OggSpec ogg;
      ogg.Comments = {"TITLE=Ogg " + std::to_string(f), "ARTIST=Ogg Band", "TRACKNUMBER=2"};
      ogg.Granule = 44100 * static_cast<uint64_t>(f + 1);
      Add(folder + "/c.ogg", test::OggFile(ogg));
      Add(folder + "/d.flac",
          test::FlacFile(441000, {"ARTIST=Flac", "TITLE=F" + std::to_string(f)}));
      Add(folder + "/e.wma", "");
    }
    // Left out unread, so they need not exist (nor could they on every host).
    for (const char* name : {"Odd/line\nbreak.mp3", "Bad\nFolder/x.mp3"}) {
      list.push_back({dir / name, dir / name});
    }
    Add("Odd/after.mp3", TaggedMp3("After", "A"));
  }

  // Files that fail their readers in every way, among sound ones.
  void MakeDamagedLibrary() {
    const std::string tagged = TaggedMp3("Whole", "Band");
    for (int f = 0; f < 3; ++f) {
      const std::string folder = "Damaged " + std::to_string(f) + "/";
      Add(folder + "a good.mp3", tagged);
      Add(folder + "b cut tag.mp3", tagged.substr(0, 25));
      Add(folder + "c huge tag.mp3", test::Id3v2Tag(1'000'000, 200) + ShortAudio());
      Add(folder + "d empty.mp3", "");
      Add(folder + "e empty.ogg", "");
      Add(folder + "f empty.flac", "");
      Add(folder + "g empty.m4a", "");
      Add(folder + "h noise.aac", std::string(3000, '\xFF'));
      Add(folder + "i cut.ogg", test::OggFile({}).substr(0, 40));
      Add(folder + "j vanished.mp3", tagged);
      std::filesystem::remove(list.back().FoundPath);
      Add(folder + "k frames only.mp3", std::string(4000, '\x11') + ShortAudio());
      Add(folder + "l good.mp3", tagged);
    }
  }

  // With `cache`, the run keeps values in that database and leaves no playlist
  // behind, so that every run writes its playlists anew.
  Outcome Run(bool consolidated, TExtendedMode form, int jobs, bool byTags = false,
              const std::optional<std::string>& cache = std::nullopt) {
    Options options;
    options.ExtendedMode = form;
    options.OrderByTags = byTags;
    options.FieldOrder = {1, 2, 3, 4, 5};
    options.Consolidated = consolidated;
    options.ConsolidatedFileName = "all";
    test::RecordingEvents events;
    Outcome out;
    const TRunSettings settings{jobs, cache.value_or("")};
    const TStopToken stop;
    out.Report = consolidated
                     ? test::Collected(events,
                                       [&](TEngineEvents& e) {
                                         RunConsolidated(options, list, root, e, stop, settings);
                                       })
                     : test::Collected(events, [&](TEngineEvents& e) {
                         RunPerFolder(options, list, root, e, stop, settings);
                       });
    for (const std::string& name : out.Report.Written) {
      out.Playlists.push_back(test::ReadFile(consolidated ? dir / name : name));
    }
    for (const std::string& name : out.Report.Written) {
      if (cache) std::filesystem::remove(consolidated ? dir / name : name);
    }
    out.Sequence = std::move(events.Sequence);
    out.ForeignThreadEvents = events.ForeignThreadEvents;
    return out;
  }

  // Every form of both runs, in the walk's order and by tags (where even the
  // plain form reads them), gives with `jobs` exactly what it gives with one.
  void ExpectSameAsOneByOne() {
    for (const bool consolidated : {false, true}) {
      for (const TExtendedMode form :
           {TExtendedMode::emNone, TExtendedMode::emM3u, TExtendedMode::emPls}) {
        for (const bool byTags : {false, true}) {
          // Each run writes its playlists anew: none finds them unchanged.
          const Outcome serial = Run(consolidated, form, 1, byTags, "");
          EXPECT_EQ(serial.Report.Error, "");
          EXPECT_FALSE(serial.Playlists.empty());
          for (const int jobs : {0, 2, 7}) {
            SCOPED_TRACE(testing::Message() << (consolidated ? "consolidated" : "per folder")
                                            << ", form " << static_cast<int>(form) << ", jobs "
                                            << jobs << (byTags ? ", by tags" : ""));
            const Outcome parallel = Run(consolidated, form, jobs, byTags, "");
            EXPECT_EQ(parallel.Playlists, serial.Playlists);
            EXPECT_EQ(parallel.Sequence, serial.Sequence);
            EXPECT_EQ(parallel.ForeignThreadEvents, 0);
            EXPECT_EQ(parallel.Report.Written, serial.Report.Written);
            EXPECT_EQ(parallel.Report.TagErrors, serial.Report.TagErrors);
            EXPECT_EQ(parallel.Report.Skipped, serial.Report.Skipped);
            EXPECT_EQ(parallel.Report.Lines, serial.Report.Lines);
          }
        }
      }
    }
  }

  test::TempDir dir;
  std::string root;
  TFileList list;

 private:
  std::string before_;
};

TEST_F(ParallelGatheringTest, SoundFilesGiveTheSamePlaylistsAndEvents) {
  MakeSoundLibrary(40);
  ASSERT_GT(list.size(), TTrackGatherer::kDefaultWindow);
  ExpectSameAsOneByOne();
  // The library holds what the comparison is about.
  const Outcome serial = Run(false, TExtendedMode::emM3u, 1);
  // "Odd" is met twice; "Bad\nFolder" is not written, nor are its entries.
  EXPECT_EQ(serial.Report.Written.size(), 42u);
  EXPECT_EQ(serial.Report.Skipped.size(), 3u);
  EXPECT_NE(serial.Playlists[0].find("#EXTINF:1,Band 0 - Album - 07 - Song 0-0 - "),
            std::string::npos)
      << serial.Playlists[0];
}

TEST_F(ParallelGatheringTest, DamagedFilesGiveTheSamePlaylistsAndEvents) {
  MakeDamagedLibrary();
  ExpectSameAsOneByOne();
  const Outcome serial = Run(true, TExtendedMode::emM3u, 1);
  EXPECT_EQ(serial.Report.TagErrors.size(), 9u);  // the cut, the huge, the vanished
}

// The cache changes how often files are read, never what a run writes or reports.
TEST_F(ParallelGatheringTest, ColdWarmAndNoCacheGiveTheSamePlaylistsAndEvents) {
  MakeSoundLibrary(6);
  MakeDamagedLibrary();
  for (const bool consolidated : {false, true}) {
    for (const TExtendedMode form :
         {TExtendedMode::emNone, TExtendedMode::emM3u, TExtendedMode::emPls}) {
      for (const bool byTags : {false, true}) {
        for (const int jobs : {1, 7}) {
          SCOPED_TRACE(testing::Message() << (consolidated ? "consolidated" : "per folder")
                                          << ", form " << static_cast<int>(form) << ", jobs "
                                          << jobs << (byTags ? ", by tags" : ""));
          test::TempDir cacheDir;
          const std::string cache = cacheDir / "tracks.sqlite";
          const Outcome off = Run(consolidated, form, jobs, byTags, "");
          const Outcome cold = Run(consolidated, form, jobs, byTags, cache);
          // The other run's placeholders come from the same rows.
          Run(!consolidated, form, jobs, byTags, cache);
          const Outcome warm = Run(consolidated, form, jobs, byTags, cache);
          EXPECT_FALSE(off.Playlists.empty());
          for (const Outcome* run : {&cold, &warm}) {
            EXPECT_EQ(run->Playlists, off.Playlists);
            EXPECT_EQ(run->Sequence, off.Sequence);
            EXPECT_EQ(run->ForeignThreadEvents, 0);
            EXPECT_EQ(run->Report.TagErrors, off.Report.TagErrors);
            EXPECT_EQ(run->Report.Skipped, off.Report.Skipped);
          }
#ifndef _WIN32  // the Windows build keeps no cache
          EXPECT_TRUE(std::filesystem::exists(cache));
#endif
        }
      }
    }
  }
}

// A playlist that cannot be written is reported at its place and the run
// goes on: the same events in the same order with any number of jobs.
TEST_F(ParallelGatheringTest, AFailedWriteIsReportedAtItsPlaceAndTheRunGoesOn) {
  MakeSoundLibrary(12);
  const std::vector<std::string> names = Run(false, TExtendedMode::emM3u, 1).Report.Written;
  ASSERT_EQ(names.size(), 14u);
  // A folder where the fourth playlist goes: it cannot be replaced by a file.
  std::filesystem::remove(names[3]);
  test::MakeDirs(names[3]);
  std::vector<std::string> others = names;
  others.erase(others.begin() + 3);

  Outcome serial;
  for (const int jobs : {1, 0, 7}) {
    SCOPED_TRACE(jobs);
    for (size_t i = 0; i < names.size(); ++i) {
      if (i != 3) std::filesystem::remove(names[i]);
    }
    const Outcome outcome = Run(false, TExtendedMode::emM3u, jobs);
    EXPECT_EQ(outcome.Report.Error, "");
    EXPECT_EQ(outcome.Report.Written, others);
    ASSERT_EQ(outcome.Report.Failed.size(), 1u);
    EXPECT_EQ(outcome.Report.Failed[0].rfind("Cannot create file \"" + names[3] + "\". ", 0), 0u);
    EXPECT_EQ(outcome.ForeignThreadEvents, 0);
    for (const std::string& name : others) EXPECT_TRUE(std::filesystem::exists(name)) << name;
    if (jobs == 1) {
      serial = outcome;
    } else {
      EXPECT_EQ(outcome.Sequence, serial.Sequence);
      EXPECT_EQ(outcome.Playlists, serial.Playlists);
    }
  }
}

class TrackGathererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 40; ++i) {
      const std::string name = dir / (std::to_string(i) + ".mp3");
      test::WriteFile(name, TaggedMp3("Song " + std::to_string(i), "Band"));
      files.push_back({name, name});
      if (i % 5 != 2) plan.push_back(static_cast<size_t>(i));
    }
  }

  test::TempDir dir;
  TFileList files;
  TFileIndices plan;  // some entries are not gathered
};

TEST_F(TrackGathererTest, WorkersThroughASmallWindowGiveWhatOneByOneGives) {
  TTrackGatherer serial(files, plan, kPerFolderPlaceholders, 1);
  TTrackGatherer parallel(files, plan, kPerFolderPlaceholders, 4, /*window=*/3);
  EXPECT_EQ(serial.Workers(), 0u);
  EXPECT_EQ(parallel.Workers(), 4u);
  for (const size_t index : plan) {
    const TGathered one = serial.Take(index);
    const TGathered other = parallel.Take(index);
    EXPECT_EQ(one.Info.Song, "Song " + std::to_string(index));
    EXPECT_EQ(other.Info.Song, one.Info.Song);
    EXPECT_EQ(other.Info.Artist, one.Info.Artist);
    EXPECT_EQ(other.Info.DurationText, one.Info.DurationText);
    EXPECT_EQ(other.TagError, one.TagError);
  }
}

TEST_F(TrackGathererTest, WorkersStayWithinTheWindow) {
  TTrackGatherer gatherer(files, plan, kPerFolderPlaceholders, 4, /*window=*/2);
  EXPECT_EQ(gatherer.Take(plan[0]).Info.Song, "Song 0");
  // Entries beyond the window are read only once the writer comes near them.
  const size_t later = plan[10];
  test::WriteFile(std::string(files[later].FoundPath), TaggedMp3("Rewritten", "Band"));
  for (size_t k = 1; k < plan.size(); ++k) {
    const TGathered gathered = gatherer.Take(plan[k]);
    EXPECT_EQ(gathered.Info.Song,
              plan[k] == later ? "Rewritten" : "Song " + std::to_string(plan[k]));
  }
}

// A writer slower than the reads (one storing rows) leaves the workers
// asleep on a full window, woken a batch of slots at a time: every entry
// still comes, in order, whether the window is smaller than a batch, about
// one, or larger than the plan.
TEST_F(TrackGathererTest, AWriterSlowerThanTheWorkersGetsEveryEntryInOrder) {
  for (const size_t window : {size_t{1}, size_t{5}, TTrackGatherer::kWriterBatch - 1,
                              TTrackGatherer::kWriterBatch + 3, size_t{100}}) {
    SCOPED_TRACE(window);
    TTrackGatherer gatherer(files, plan, kPerFolderPlaceholders, 3, window);
    for (size_t k = 0; k < plan.size(); ++k) {
      // The workers fill the window meanwhile.
      if (k % 4 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ASSERT_EQ(gatherer.Take(plan[k]).Info.Song, "Song " + std::to_string(plan[k]));
    }
  }
}

std::optional<uint64_t> NeverWaits() {
  return 0;
}
std::optional<uint64_t> AlwaysWaits() {
  thread_local uint64_t waits = 0;
  return ++waits;
}
std::optional<uint64_t> WaitsNotCounted() {
  return std::nullopt;
}

// Workers past the processor count take turns on cached files; they join in
// once gatherings wait, as reads from a cold disk do, or from the start where
// waits are not counted. The values are the same every way.
TEST_F(TrackGathererTest, WorkersBeyondTheProcessorsJoinInOnceGatheringsWait) {
  const size_t jobs = std::max(1u, std::thread::hardware_concurrency()) + 2;
  if (jobs > plan.size()) GTEST_SKIP() << "more processors than entries";
  struct Case {
    TTrackGatherer::TWaitCount waits;
    const char* name;
    bool widenedAtEnd;
  };
  for (const Case& c : {Case{NeverWaits, "never", false}, Case{AlwaysWaits, "always", true},
                        Case{WaitsNotCounted, "not counted", true}}) {
    TTrackGatherer gatherer(files, plan, kPerFolderPlaceholders, static_cast<int>(jobs),
                            TTrackGatherer::kDefaultWindow, c.waits);
    EXPECT_EQ(gatherer.Workers(), jobs) << c.name;
    if (c.waits == WaitsNotCounted) {
      EXPECT_TRUE(gatherer.Widened());
    }
    for (const size_t index : plan) {
      ASSERT_EQ(gatherer.Take(index).Info.Song, "Song " + std::to_string(index)) << c.name;
    }
    EXPECT_EQ(gatherer.Widened(), c.widenedAtEnd) << c.name;
  }
}

TEST_F(TrackGathererTest, EntriesComeOnlyInTheirOrderAndAnAbandonedGathererStops) {
  {
    TTrackGatherer gatherer(files, plan, kPerFolderPlaceholders, 3, /*window=*/4);
    EXPECT_THROW(gatherer.Take(plan[1]), std::logic_error);
    EXPECT_EQ(gatherer.Take(plan[0]).Info.Song, "Song 0");
    EXPECT_THROW(gatherer.Take(2), std::logic_error);  // not in the plan
  }  // the workers wait for room: destroying the gatherer must release them
  TTrackGatherer serial(files, plan, kPerFolderPlaceholders, 1);
  EXPECT_THROW(serial.Take(plan[1]), std::logic_error);
  const TFileIndices nothing;
  TTrackGatherer none(files, nothing, kPerFolderPlaceholders, 8);
  EXPECT_EQ(none.Workers(), 0u);
}

}  // namespace
}  // namespace ondrill
