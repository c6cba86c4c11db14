// The sanitizers' options, built into every test program: ctest's test discovery hands a test only
// the first variable of an environment list, so options set there would not reach the sanitizers.
// Variables set when a test runs still take precedence.

extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return VELMOR_ASAN_OPTIONS;
}

__attribute__((visibility("default"), used)) const char* __lsan_default_options() {
    return VELMOR_LSAN_OPTIONS;
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
    return VELMOR_UBSAN_OPTIONS;
}

__attribute__((visibility("default"), used)) const char* __tsan_default_options() {
    return VELMOR_TSAN_OPTIONS;
}
}
