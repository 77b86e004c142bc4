#pragma once

#include "gui/node.hpp"
#include "tasks/uuid.hpp"

namespace nelvi::app {

// The key of a task's row: the identifier's 16 bytes read as two big-endian halves.
gui::Key key_of(const tasks::Uuid& id);

}  // namespace nelvi::app
