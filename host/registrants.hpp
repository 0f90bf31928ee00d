// What libhalm tells about the modules that registered, for tests.
#pragma once

extern "C" {
__attribute__((visibility("default"))) int halm_registered_count();
__attribute__((visibility("default"))) const char* halm_registered_module(int index);
}
