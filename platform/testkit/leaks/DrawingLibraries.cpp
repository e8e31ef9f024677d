// For test programs that draw (scene drawing, gallery pictures): fontconfig, pango and cairo keep
// process-lifetime caches (fonts, patterns, glyph tables) that the leak checker reports at exit;
// none of them is ours to free.
extern "C" const char* __lsan_default_suppressions() { // NOLINT(bugprone-reserved-identifier)
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libcairo.so\n"
           "leak:libharfbuzz.so\n";
}
