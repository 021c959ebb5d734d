#include "files/CVFile.h"

void CVFile::Close() { flags_ = 0; }
