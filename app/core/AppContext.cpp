#include "app/core/AppContext.h"

namespace {

AppContext* current = nullptr;

}  // namespace

AppContext* AppContext::Get() { return current; }

AppContext::AppContext() { current = this; }

AppContext::~AppContext() {
    if (current == this)
        current = nullptr;
}
