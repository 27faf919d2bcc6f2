#pragma once

// Gives the memory the process has freed back to the system. malloc keeps
// what was freed for later allocations, and a burst such as a refresh or a
// visit to the dock's pages would otherwise stay resident for the whole run.
// The trim runs on the shared thread pool, since walking a large heap takes
// milliseconds; a call while one is waiting or running adds nothing.
void giveBackFreedMemory();
