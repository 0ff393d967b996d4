#pragma once

// Marks what libranvold.so exports; everything else in the library stays hidden.
#define RANVOLD_API __attribute__((visibility("default")))
