#include "tests/native/support.hpp"
