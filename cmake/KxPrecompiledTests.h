// The tests' heavy headers: the project's, and the test framework's.
#pragma once
#include "KxPrecompiled.h"
#include <gtest/gtest.h>
