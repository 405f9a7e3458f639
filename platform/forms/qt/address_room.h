// Whether the process could still map `bytes` more of address space: reserved
// (not used) and given back at once, so it costs two system calls. Under an
// address-space limit (ulimit -v) the libraries the toolkit runs on do not all
// survive a failed allocation (some crash, the display connection closes), so
// big steps ask first and fail as a std::bad_alloc of ours instead.
#pragma once

#include <sys/mman.h>

#include <cstddef>

namespace forms {

inline bool AddressRoom(std::size_t bytes) {
  void* room = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  munmap(room, bytes);
  return true;
}

// What the toolkit keeps free for itself after a big step of ours: its event
// thread's buffers, a box to say what happened.
inline constexpr std::size_t kToolkitHeadroom = std::size_t{16} << 20;

}  // namespace forms
