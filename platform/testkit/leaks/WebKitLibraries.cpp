// For test programs that run the WebKitGTK engine or the desktop shell: GTK, WebKit and the
// libraries under them (the shell draws with pango and cairo too) keep process-lifetime caches
// that the leak checker reports at exit; none of them is ours to free.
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

// The libraries above have no frame pointers: only the slow unwinder sees them in a stack.
extern "C" const char* __asan_default_options() { // NOLINT(bugprone-reserved-identifier)
    return "fast_unwind_on_malloc=0";
}
