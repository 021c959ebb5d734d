#pragma once
// The one header of the Windows services: types, kernel and user calls, Windows paths on the host,
// and host windows. Test hooks are in WinTestHooks.h.

#include "platform/win/HostPath.h"
#include "platform/win/HostWindow.h"
#include "platform/win/WinKernel.h"
#include "platform/win/WinTypes.h"
#include "platform/win/WinUser.h"
