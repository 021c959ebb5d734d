#pragma once
// A render target as the client holds it: the window's back buffer, returned by IApp::Init.
// Destroyed through its engine object, never by the client.

class IRaster {
public:
    virtual ~IRaster() = default;
};
