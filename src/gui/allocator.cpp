/*
 * Raises glibc's trim and mmap thresholds and disables fastbins through mallopt, process-wide.
 */
#include "gui/allocator.hpp"

#include <malloc.h>

namespace nelvi::gui {

void keep_freed_memory_for_reuse() {
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_MXFAST, 0);
}

}  // namespace nelvi::gui
