// Fontconfig keeps parts of its parsed configuration unreachable for the life of the process, and so
// do GTK, WebKit and the libraries under them once started; not ours to fix. Linked into every test
// and fuzz program.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\nleak:libdbus-1.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libwebkit2gtk-4.1.so\nleak:libjavascriptcoregtk-4.1.so\n";
}
