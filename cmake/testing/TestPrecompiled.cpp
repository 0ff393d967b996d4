// Holds the precompiled header that every test shares (cmake/TarvTesting.cmake); no code of its own.
