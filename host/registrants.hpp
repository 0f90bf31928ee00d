// What libhalm tells about the modules that registered, for tests.
#pragma once

extern "C" {
int halm_registered_count();
const char* halm_registered_module(int index);
}
