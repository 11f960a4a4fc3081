// The number of blocks that operator new has handed out in this program and that are not yet
// deleted. The program replaces the global operator new and delete to count them.
#pragma once

namespace kelm::test {

long LiveAllocations();

}  // namespace kelm::test
