#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_block.h"

namespace ondrill {

// One entry of MP3List: the text the search lists (what the window shows and
// playlists write) and the path at which the file was found, which the
// readers open, so proper-casing never makes a file unreadable. Both view the
// bytes of the list that holds the entry.
struct TFoundFile {
  std::string_view Listed;
  std::string_view FoundPath;
  // The search listed it as a regular file of its folder, not a link.
  bool PlainFile = false;
};

// The files a search found, in order. A big library lists hundreds of
// thousands of paths, and every page of memory a search touches costs time:
// the paths are packed into large blocks, a path listed as found is kept once,
// and nothing held is ever moved, so an entry's views stay valid as the list
// grows, until clear() or the list's end.
class TFileList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TFoundFile;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TFoundFile;

    const_iterator() = default;
    const_iterator(const TFileList* list, size_t index) : list_(list), index_(index) {}
    TFoundFile operator*() const { return (*list_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const TFileList* list_ = nullptr;
    size_t index_ = 0;
  };

  TFileList() = default;
  TFileList(std::initializer_list<TFoundFile> files);
  TFileList(const TFileList& other);
  TFileList& operator=(const TFileList& other);
  TFileList(TFileList&&) noexcept = default;
  TFileList& operator=(TFileList&&) noexcept = default;

  // Copies the entry's bytes into the list.
  void push_back(const TFoundFile& file);
  void clear();

  // Makes a list anew from ranges of its own entries and new ones.
  class TSplice;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  TFoundFile operator[](size_t index) const;
  TFoundFile back() const { return (*this)[size_ - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

 private:
  // Where an entry's bytes are: the found path, then the listed text unless
  // it is the same.
  struct Slot {
    uint32_t Block = 0;
    uint32_t Offset = 0;
    uint32_t FoundSize = 0;   // with kPlainFile
    uint32_t ListedSize = 0;  // kSameAsFound: the found path is listed as it is
  };
  static constexpr uint32_t kSameAsFound = UINT32_MAX;
  static constexpr uint32_t kPlainFile = 1u << 31;
  static constexpr size_t kSlotsPerChunk = 4096;

  struct Block {
    TMemoryBlock Bytes;
    size_t Used = 0;
  };

  char* Reserve(size_t bytes, uint32_t& block, uint32_t& offset);

  // Copies an entry's bytes in; where they are.
  Slot Store(const TFoundFile& file);
  Slot& SlotAt(size_t index) { return slots_[index / kSlotsPerChunk][index % kSlotsPerChunk]; }
  // Slots for `size` entries, those past it let go.
  void ResizeSlots(size_t size);
  static size_t BytesOf(const Slot& slot);

  std::vector<Block> blocks_;
  std::vector<std::unique_ptr<Slot[]>> slots_;  // chunks of kSlotsPerChunk
  size_t size_ = 0;
  size_t bytes_ = 0;  // of its entries, dropped ones not counted

 public:
  // Makes a list anew from ranges of its own entries and new ones, in place:
  // a list of a million entries with a few changed moves the slots after
  // the changes, neither copies its paths nor takes a second table of slots.
  // The bytes of dropped entries stay until they outweigh the rest; then
  // Finish packs the list anew, and views of its entries end.
  class TSplice {
   public:
    explicit TSplice(TFileList& list) : list_(list) {}
    // The entries [first, end) of the list as it was; each entry of the
    // list is either kept or dropped once, in the list's order.
    void Keep(size_t first, size_t end);
    void Drop(size_t first, size_t end);
    // A new entry; its bytes are copied.
    void Add(const TFoundFile& file);
    // The list becomes what was kept and added; nothing changes without it.
    void Finish();

   private:
    // A range kept: where it is, and where it goes.
    struct TMove {
      size_t From = 0;
      size_t To = 0;
      size_t Count = 0;
    };
    TFileList& list_;
    std::vector<TMove> kept_;
    std::vector<std::pair<size_t, Slot>> added_;  // where each new entry goes
    size_t size_ = 0;                             // of the list made so far
    size_t addedBytes_ = 0;                       // of the entries added
    size_t droppedBytes_ = 0;                     // and dropped
  };
};

using TLineList = std::vector<std::string>;

// Indices into a list of found files: a run's plan holds one per file read.
using TFileIndices = std::vector<uint32_t>;

}  // namespace ondrill
