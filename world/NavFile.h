#pragma once
// The ".nav" file of a navigation mesh: its cells' vertices and the links between them, each linked
// pair once (described field by field in docs/formats.md). The system writes it and never reads it.

class NavMesh;

// Re-links the mesh's cells (mode 0), then writes the file at path (a Windows path), created or
// truncated. False when it cannot be opened, written or closed.
bool WriteNavFile(NavMesh& mesh, const char* path);
