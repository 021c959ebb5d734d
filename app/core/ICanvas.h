#pragma once
// The canvas as the client holds it, returned by IApp::GetCanvas. The application owns it.

class ICanvas {
protected:
    ~ICanvas() = default;
};
