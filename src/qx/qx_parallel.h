// Work shared among a few threads for the stages that process many
// independent pieces (operands, section images).
#pragma once

#include "qx_pool.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// Runs work(i) for every i in [0, count) on up to `threads` threads, the
// calling one included; a thread takes the next index when it is done with
// one. The helper threads make and free pooled objects from pools of their
// own. The first exception stops the handing out of indices and is thrown
// again here once every thread has stopped. When no helper can be started,
// the calling thread does it all.
template <class F> void ParallelFor(size_t count, unsigned threads, F&& work) {
  std::atomic<size_t> next{0};
  std::mutex failureMutex;
  std::exception_ptr failure;
  auto run = [&](bool helper) {
    try {
      std::unique_ptr<SmallPool::ThreadScope> scope;
      if (helper)
        scope = std::make_unique<SmallPool::ThreadScope>();
      for (size_t i; (i = next.fetch_add(1)) < count;)
        work(i);
    } catch (...) {
      std::lock_guard<std::mutex> lock(failureMutex);
      if (!failure)
        failure = std::current_exception();
      next.store(count);
    }
  };
  std::vector<std::thread> helpers;
  try {
    for (size_t i = 1; i < std::min<size_t>(threads, count); ++i)
      helpers.emplace_back(run, true);
  } catch (const std::system_error&) {
    // Fewer helpers, or none.
  }
  run(false);
  for (std::thread& helper : helpers)
    helper.join();
  if (failure)
    std::rethrow_exception(failure);
}
