#pragma once
// Engine start-up and shutdown. Between NiInit and NiShutdown the engine's static data exists (the
// allocator, reference counts, type records and fixed strings work at any time). A shutdown may be
// followed by a new NiInit, any number of times in one process.

// Starts the engine with its standard allocator. A second call without a shutdown is counted and
// matched by as many NiShutdown calls.
void NiInit();
// Releases the engine's static data: every registered shutdown function runs, newest first.
void NiShutdown();
bool NiIsInitialized();

// Registers a function that releases static data an engine area made on first use; it runs once,
// at the next NiShutdown, and is then forgotten (the area registers again when it rebuilds).
void NiAddShutdownFunction(void (*function)());
