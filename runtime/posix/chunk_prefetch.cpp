// Chunks read ahead on threads: thread t of n reads chunks t, t + n, t + 2n, ... into the
// slots of a ring of 2n, each slot free again once the reader gives its chunk back.
#include "chunk_prefetch.h"

#include <algorithm>
#include <condition_variable>
#include <sched.h>
#include <cstring>
#include <mutex>
#include <thread>

#include "errors.h"

namespace rt {
namespace {

class ThreadPrefetch final : public ChunkPrefetch {
 public:
  ThreadPrefetch(const OsFile& file, std::size_t chunkSize, std::size_t front, std::size_t tail, int threads,
                 Indexer indexer, const void* context)
      : file_(file), chunkSize_(chunkSize), front_(front), tail_(tail), indexer_(indexer), context_(context),
        slots_(2 * static_cast<std::size_t>(threads)) {
    constexpr std::size_t kAlign = 64;
    for (Slot& slot : slots_) {
      slot.memory = std::make_unique_for_overwrite<char[]>(front + chunkSize + tail + kAlign);
      const auto at = reinterpret_cast<std::uintptr_t>(slot.memory.get()) + front;
      slot.chunk.data = slot.memory.get() + ((at + kAlign - 1) / kAlign * kAlign - at);
    }
    try {
      for (int t = 0; t < threads; ++t) threads_.emplace_back([this, t, threads] { readChunks(t, threads); });
    } catch (...) {  // no thread left running where one could not start
      stop();
      throw;
    }
  }

  ~ThreadPrefetch() override { stop(); }

  Chunk& take() override {
    Slot& slot = slots_[next_ % slots_.size()];
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return slot.state == State::Ready && slot.number == next_; });
    slot.state = State::Taken;
    ++next_;
    return slot.chunk;
  }

  void giveBack(Chunk& chunk) override {
    for (Slot& slot : slots_) {
      if (&slot.chunk != &chunk) continue;
      {
        std::lock_guard lock(mutex_);
        slot.state = State::Free;
      }
      changed_.notify_all();
      return;
    }
  }

 private:
  enum class State { Free, Filling, Ready, Taken };
  struct Slot {
    std::unique_ptr<char[]> memory;
    Chunk chunk;
    State state = State::Free;
    std::uint64_t number = 0;  // the chunk it holds
  };

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

  void readChunks(int first, int step) {
    for (std::uint64_t number = static_cast<std::uint64_t>(first);; number += static_cast<std::uint64_t>(step)) {
      Slot& slot = slots_[number % slots_.size()];
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || slot.state == State::Free; });
        if (stopping_) return;
        slot.state = State::Filling;
      }
      Chunk& chunk = slot.chunk;
      chunk.size = 0;
      chunk.error = 0;
      chunk.runs.clear();
      const std::uint64_t offset = number * chunkSize_;
      try {
        // With the byte before the chunk, which tells whether its first byte begins a line.
        const std::size_t before = number > 0 ? 1 : 0;
        const std::size_t got = file_.readAt(offset - before, chunk.data + front_ - before, chunkSize_ + before);
        chunk.size = got > before ? got - before : 0;
      } catch (const RuntimeError& e) {
        chunk.error = e.number();
        chunk.systemCode = e.systemCode();
      }
      std::memset(chunk.data + front_ + chunk.size, 0, tail_);
      try {
        if (chunk.size > 0 && chunk.error == 0) indexer_(chunk, number == 0, context_);
      } catch (...) {  // out of memory for the runs: the reader finds them itself
        chunk.runs.clear();
      }
      const bool last = chunk.size < chunkSize_ || chunk.error != 0;
      {
        std::lock_guard lock(mutex_);
        slot.number = number;
        slot.state = State::Ready;
      }
      changed_.notify_all();
      if (last) return;  // the file's end: the chunks after it would be empty too
    }
  }

  const OsFile& file_;
  const std::size_t chunkSize_, front_, tail_;
  const Indexer indexer_;
  const void* const context_;
  std::vector<Slot> slots_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::uint64_t next_ = 0;  // the next chunk the reader takes
};

}  // namespace

int ChunkPrefetch::threadsThatHelp() {
  // The cores this process may run on (fewer than the machine's under taskset or a
  // container's limit).
  unsigned cores = std::thread::hardware_concurrency();
#if defined(__linux__)
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
#endif
  // One thread beside the caller's would only move the work to another core, and the bytes
  // back across: slower than reading alone (70 against 59 ms on two cores).
  const int threads = static_cast<int>(std::clamp(cores, 1u, 4u)) - 1;
  return threads >= 2 ? threads : 0;
}

std::unique_ptr<ChunkPrefetch> ChunkPrefetch::start(const OsFile& file, std::size_t chunkSize, std::size_t front,
                                                    std::size_t tail, int threads, Indexer indexer,
                                                    const void* context) {
  if (threads < 1) return nullptr;
  return std::make_unique<ThreadPrefetch>(file, chunkSize, front, tail, threads, indexer, context);
}

}  // namespace rt
