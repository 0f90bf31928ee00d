// What the recording host saw of the library's DllMain at load.
#pragma once

#include <windows.h>

struct LoadWatch {
    bool watching;     // the library was mapped before the host started
    int calls;         // of DisableThreadLibraryCalls
    HMODULE module;    // the handle the last one was given
    int registrants;   // constructed when it was made
    BOOL result;       // what the last one answered
};

__declspec(dllexport) LoadWatch WatchedLoad();
