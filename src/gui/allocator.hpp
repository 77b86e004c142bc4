#pragma once

namespace nelvi::gui {

// Every render builds a whole new widget tree and frees the old one. By
// default glibc hands freed memory back to the kernel and takes it again on
// the next frame, paying page faults each time; this keeps it for reuse.
void keep_freed_memory_for_reuse();

}  // namespace nelvi::gui
