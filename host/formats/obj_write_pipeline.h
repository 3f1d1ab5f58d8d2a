// The OBJ writer's pipeline: text formatted in blocks on helper threads while
// the text before goes to the stream in order, in big writes whose disk
// writes start behind them.
#pragma once

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/helper_threads.h"

namespace ewhost::formats {

// The appends of a buffer that gives room and takes a commit.
template <class Buffer>
struct Appending {
  void append(const char *text, size_t length) {
    if (length == 0) return;  // text may be null then
    Buffer &self = static_cast<Buffer &>(*this);
    char *p = self.room(length);
    std::memcpy(p, text, length);
    self.commit(p + length);
  }
  void append(const std::string &text) { append(text.data(), text.size()); }
};

// Text waiting to go to the stream.
class OutputBuffer : public Appending<OutputBuffer> {
 public:
  explicit OutputBuffer(std::FILE *out) : out_(out), buffer_(kSize) {}
  ~OutputBuffer() { flush(); }

  // Room for at least `bytes` more characters; the caller advances with commit.
  char *room(size_t bytes) {
    if (used_ + bytes > buffer_.size()) flush();
    if (bytes > buffer_.size()) buffer_.resize(bytes);
    return buffer_.data() + used_;
  }
  void commit(const char *end) { used_ = static_cast<size_t>(end - buffer_.data()); }
  // Writes a large text to the stream as it is, after what is waiting.
  void write(const char *text, size_t length) {
    flush();
    if (length == 0) return;
    std::fwrite(text, 1, length, out_);
    written_ += length;
    writeBehind();
  }
  void flush() {
    if (used_ > 0) std::fwrite(buffer_.data(), 1, used_, out_);
    written_ += used_;
    used_ = 0;
    writeBehind();
  }

 private:
  // Starts the disk writes of what is written while the rest is being
  // formatted, so that the final sync has little left to wait for.
  void writeBehind() {
    if (written_ - started_ >= kWriteBehind) {
      std::fflush(out_);
#ifndef _WIN32
      sync_file_range(fileno(out_), static_cast<off64_t>(started_),
                      static_cast<off64_t>(written_ - started_), SYNC_FILE_RANGE_WRITE);
#endif
      started_ = written_;
    }
  }

  static constexpr size_t kSize = size_t{1} << 20;
  static constexpr size_t kWriteBehind = size_t{8} << 20;
  std::FILE *out_;
  std::vector<char> buffer_;
  size_t used_ = 0;
  size_t written_ = 0;  // bytes handed to the stream
  size_t started_ = 0;  // bytes whose disk writes were started
};

// Text made for the stream by one thread, grown as needed.
class TextBuffer : public Appending<TextBuffer> {
 public:
  char *room(size_t bytes) {
    if (used_ + bytes > text_.size()) text_.resize(std::max(2 * text_.size(), used_ + bytes));
    return text_.data() + used_;
  }
  void commit(const char *end) { used_ = static_cast<size_t>(end - text_.data()); }
  void clear() { used_ = 0; }
  const char *data() const { return text_.data(); }
  size_t size() const { return used_; }

 private:
  std::vector<char> text_;
  size_t used_ = 0;
};

// The number of threads that format text.
inline size_t formatThreads() { return ewhost::usableThreads(8); }

// Formats items 0 to count - 1 in blocks and writes their text in order;
// returns the first item that failed, or count. Formatting is the costly part
// of writing, so the blocks of a batch are formatted on threads of their own
// while the text of the batch before is written. start(slot, begin, end) runs
// on the calling thread for every block in order, while the batch before is
// formatted, for what carries over from block to block; format(slot, begin,
// end, text) formats the block in slot and returns the first item that
// failed, or end; settle(slot, begin, end, text, &failed) runs on the calling
// thread for every block in order before its text is written or its failure
// taken, and may format it again. *failedSlot, when given, gets the slot of a
// block that failed.
template <class Start, class Format, class Settle>
size_t writeInBlocks(OutputBuffer &out, size_t count, Start &&start, Format &&format,
                     Settle &&settle, size_t *failedSlot = nullptr) {
  constexpr size_t kBlock = size_t{1} << 15;
  const size_t threads = formatThreads();
  if (count < 2 * kBlock || threads == 1) {
    TextBuffer text;
    for (size_t begin = 0; begin < count; begin += kBlock) {
      const size_t end = std::min(count, begin + kBlock);
      start(size_t{0}, begin, end);
      text.clear();
      size_t failed = format(size_t{0}, begin, end, text);
      settle(size_t{0}, begin, end, text, &failed);
      if (failed < end) return failed;
      out.write(text.data(), text.size());
    }
    return count;
  }
  struct Block {
    TextBuffer text;
    size_t begin = 0;
    size_t end = 0;
    size_t failed = 0;
  };
  std::vector<Block> blocks(2 * threads);  // two batches: one formatted, one written
  std::vector<std::thread> workers;
  const auto join = [&] {
    for (std::thread &worker : workers) worker.join();
    workers.clear();
  };
  const size_t batch = threads * kBlock;
  const auto prepare = [&](size_t first, size_t set) {
    for (size_t t = 0; t < threads; ++t) {
      const size_t slot = set * threads + t;
      blocks[slot].begin = std::min(count, first + t * kBlock);
      blocks[slot].end = std::min(count, blocks[slot].begin + kBlock);
      start(slot, blocks[slot].begin, blocks[slot].end);
    }
  };
  const auto launch = [&](size_t set) {
    for (size_t t = 0; t < threads; ++t) {
      ewhost::startOrRun(&workers, [&, set, t] {
        const size_t slot = set * threads + t;
        Block &block = blocks[slot];
        block.text.clear();
        block.failed = format(slot, block.begin, block.end, block.text);
      });
    }
  };
  prepare(0, 0);
  launch(0);
  for (size_t first = 0, set = 0; first < count; first += batch, set ^= 1) {
    // The next batch's start runs while this one is formatted.
    const bool more = first + batch < count;
    if (more) prepare(first + batch, set ^ 1);
    join();
    if (more) launch(set ^ 1);
    for (size_t t = 0; t < threads; ++t) {
      Block &block = blocks[set * threads + t];
      settle(set * threads + t, block.begin, block.end, block.text, &block.failed);
      if (block.failed < block.end) {
        join();
        if (failedSlot != nullptr) *failedSlot = set * threads + t;
        return block.failed;
      }
      out.write(block.text.data(), block.text.size());
    }
  }
  return count;
}

}  // namespace ewhost::formats
