#include "files/CVFile.h"

void CVFile::Close() { flags_.store(0, std::memory_order_release); }
