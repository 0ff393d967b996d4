// Linked into every test. Tests that switch to the German locale built for them (LOCPATH) make
// glibc keep the search list it built from LOCPATH for the life of the process; LeakSanitizer
// would report that list after the test.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:__argz_add_sep\n";
}
