/*
 * Registers the newest application object; destroying an older one leaves that registration alone.
 */
#include "app/core/AppContext.h"

AppContext::AppContext() { current_ = this; }

AppContext::~AppContext() {
    if (current_ == this)
        current_ = nullptr;
}
