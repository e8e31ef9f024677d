// The real engine, GTK, D-Bus and the font and drawing libraries keep process-lifetime caches that
// the leak checker reports at exit; none of them is ours to free. Full stacks on allocation, so the
// suppressions find the library that made each block.
extern "C" const char* __lsan_default_suppressions() { // NOLINT(bugprone-reserved-identifier)
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libjavascriptcoregtk-4.1.so\n"
           "leak:libwebkit2gtk-4.1.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libcairo.so\n"
           "leak:libharfbuzz.so\n";
}

extern "C" const char* __asan_default_options() { // NOLINT(bugprone-reserved-identifier)
    return "fast_unwind_on_malloc=0";
}
