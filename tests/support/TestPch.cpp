// Carries the test framework's precompiled headers for the test binaries.
